#pragma once
// Names a file dialog can pick that are no regular file: a named pipe, whose
// open waits for a writer, a folder, a device that reads without end, and a
// link to the pipe.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <vector>

namespace alvo::test {

struct NoRegularFile {
  const char* what;
  QString path;
};

// Made in `folder`, each named with `extension`.
inline std::vector<NoRegularFile> MakeNoRegularFiles(const QDir& folder, const QString& extension) {
  const QString pipe = folder.filePath(QStringLiteral("pipe.") + extension);
  const QString sub = folder.filePath(QStringLiteral("folder.") + extension);
  const QString link = folder.filePath(QStringLiteral("link.") + extension);
  const bool made = ::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0 && QDir().mkdir(sub) &&
                    QFile::link(pipe, link);
  if (!made) return {};
  return {{"a named pipe", pipe}, {"a folder", sub}, {"a device", QStringLiteral("/dev/zero")},
          {"a link to a named pipe", link}};
}

}  // namespace alvo::test
