#pragma once
// Reading and writing whole image files: ImageFile, which a load and the
// firmware dialog open for TMain::ReadAndCheckFile, and the safe writer of a
// save.
#include <QFile>
#include <QString>
#include <string_view>

namespace alvo {

// The file being read into ImageBuffer. The caller opens it through
// OpenImageFile; TMain::ReadAndCheckFile reads it and always closes it.
extern QFile ImageFile;
// Its size, taken once from the opened file: the check reads exactly this
// many bytes, and the caller that needs the size (the load, the firmware
// upload) takes this one, so that what is checked is what is used.
extern qint64 ImageFileSize;

// Binds ImageFile to `name`, opens it read-only, only if it is a regular
// file (after symbolic links): a named pipe or a device could hold the
// program in the open or in the read for good, and sets ImageFileSize.
// False with the reason.
bool OpenImageFile(const QString& name, QString& reason);

// Writes all of `bytes` to an open device; false on a short or failed write,
// with the device's reason.
bool WriteWhole(QIODevice& device, std::string_view bytes, QString& reason);

// Replaces the file `name` with `bytes`, or leaves whatever was there
// untouched: written to a temporary file beside it and renamed over it only
// once every byte is on disk. False with the reason when it fails.
bool WriteFileBlock(const QString& name, std::string_view bytes, QString& reason);

}  // namespace alvo
