// Saving the configuration to a file and loading it back, from the toolbar
// and the "Plik" menu, and the check of a file read into ImageBuffer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QSaveFile>
#include <QScopeGuard>
#include <cerrno>

#include "app/main_window.h"
#include "files/config_file.h"
#include "files/image_file.h"
#include "platform/presenter.h"

namespace alvo {

QFile ImageFile;
qint64 ImageFileSize = 0;

namespace {

// A QFile opened on a descriptor forgets its name.
QString g_imageFileName;

void ShowFailure(const QString& text) {
  Beep();
  MessageDlg(text, TMsgDlgType::mtError);
}

QString WithReason(const QString& text, const QString& name, const QString& reason) {
  return text.arg(QDir::toNativeSeparators(name), reason);
}

}  // namespace

bool OpenImageFile(const QString& name, QString& reason) {
  ImageFile.close();
  ImageFileSize = 0;
  g_imageFileName = name;
  const QByteArray path = QFile::encodeName(name);
  const QString notRegular = QStringLiteral("to nie jest zwykły plik");
  // Looked at before anything opens it: opening a device may already act on it.
  struct stat info {};
  if (::stat(path.constData(), &info) != 0) {
    reason = qt_error_string(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = notRegular;
    return false;
  }
  // Without waiting, and looked at again, in case the name has changed hands
  // since; a regular file reads the same either way.
  const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = qt_error_string(errno);
    return false;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    reason = S_ISREG(info.st_mode) ? qt_error_string(errno) : notRegular;
    ::close(fd);
    return false;
  }
  if (!ImageFile.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    reason = ImageFile.errorString();
    ::close(fd);
    return false;
  }
  ImageFileSize = static_cast<qint64>(info.st_size);
  return true;
}

bool WriteWhole(QIODevice& device, std::string_view bytes, QString& reason) {
  qint64 done = 0;
  const auto total = static_cast<qint64>(bytes.size());
  while (done < total) {
    const qint64 n = device.write(bytes.data() + done, total - done);
    if (n <= 0) {
      reason = device.errorString();
      if (reason.isEmpty() || n == 0) reason = QStringLiteral("zapisano tylko %1 z %2 bajtów").arg(done).arg(total);
      return false;
    }
    done += n;
  }
  return true;
}

bool WriteFileBlock(const QString& name, std::string_view bytes, QString& reason) {
  QSaveFile file(name);
  // Unbuffered, so that a full disk shows in the write itself and not only
  // in a commit that would still replace the old file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    reason = file.errorString();
    return false;
  }
  if (!WriteWhole(file, bytes, reason)) {
    file.cancelWriting();
    file.commit();  // removes the temporary file; the old one stays as it was
    return false;
  }
  if (!file.commit()) {
    reason = file.errorString();
    return false;
  }
  return true;
}

bool TMain::ReadAndCheckFile(const QString& magic) {
  const auto closeFile = qScopeGuard([] { ImageFile.close(); });
  // The size the file was opened at, which the caller uses too: a file that
  // has changed since is refused below rather than read at another size.
  const qint64 size = ImageFileSize;
  if (size < static_cast<qint64>(kMinImageFileSize)) {
    ShowFailure(QStringLiteral("Plik jest za krótki"));
    return false;
  }
  if (size > static_cast<qint64>(kImageBufferSize)) {
    ShowFailure(QStringLiteral("Plik jest za duży"));
    return false;
  }
  char* buffer = reinterpret_cast<char*>(ImageBuffer.data());
  for (qint64 got = 0; got < size;) {
    const qint64 n = ImageFile.read(buffer + got, size - got);
    if (n <= 0) {
      // A byte that cannot be read would leave an older byte in its place.
      const QString reason = n < 0 ? ImageFile.errorString() : QStringLiteral("plik jest krótszy niż jego rozmiar");
      ShowFailure(WithReason(QStringLiteral("Nie można odczytać pliku %1\n%2"), g_imageFileName, reason));
      return false;
    }
    got += n;
  }
  char more = 0;
  const qint64 past = ImageFile.read(&more, 1);
  if (past != 0) {
    const QString reason = past < 0 ? ImageFile.errorString() : QStringLiteral("plik urósł w trakcie odczytu");
    ShowFailure(WithReason(QStringLiteral("Nie można odczytać pliku %1\n%2"), g_imageFileName, reason));
    return false;
  }

  const TFileCheck check = CheckImageFile(ImageBytes(static_cast<std::size_t>(size)), magic.toStdString());
  if (!check.magicOk) MessageDlg(QStringLiteral("Zly format pliku"), TMsgDlgType::mtError);
  if (!check.checkByteOk) {
    Beep();
    MessageDlg(QStringLiteral("Bląd CRC pliku konfiguracji"), TMsgDlgType::mtError);
  }
  return check.magicOk && check.checkByteOk;
}

void TMain::SaveConfigFile() {
  // Built before the dialog opens: a number field that is not a number ends the save here.
  const std::uint16_t size = BuildFileImage();
  SaveDialog->DefaultExt = QStringLiteral("akf");
  SaveDialog->InitialDir = QDir::homePath();
  if (!SaveDialog->Execute()) return;
  QString reason;
  if (!WriteFileBlock(SaveDialog->FileName, ImageBytes(size), reason))
    ShowFailure(WithReason(QStringLiteral("Nie można zapisać pliku %1\n%2"), SaveDialog->FileName, reason));
}

void TMain::LoadConfigFile() {
  OpenDialog->InitialDir = QDir::homePath();
  if (!OpenDialog->Execute()) return;
  // The user picked this file: a silent failure would look like a load that did nothing.
  QString reason;
  if (!OpenImageFile(OpenDialog->FileName, reason)) {
    ShowFailure(WithReason(QStringLiteral("Nie można otworzyć pliku %1\n%2"), OpenDialog->FileName, reason));
    return;
  }
  const auto size = static_cast<std::size_t>(ImageFileSize);
  if (!ReadAndCheckFile(QStringLiteral("akf"))) return;
  if (!ApplyFileImage(size)) {
    ShowFailure(QStringLiteral("Uszkodzony plik konfiguracji"));
    return;
  }
  Beep();
  MessageDlg(QStringLiteral("Odczytano plik konfiguracji"), TMsgDlgType::mtInformation);
}

// A file dialog asked for while a wait for the controller runs opens once
// that wait has ended: opened inside it, it would hold the wait, and the
// status poll with it, until it closes. One asked for during a configuration
// transfer opens once the whole transfer has ended.
void TMain::SpeedButton2Click(QObject* Sender) { Link().WhenNoWaitRuns(Sender, [this] { LoadConfigFile(); }); }
void TMain::SpeedButton1Click(QObject* Sender) { Link().WhenNoWaitRuns(Sender, [this] { SaveConfigFile(); }); }
void TMain::Odczyt1Click(QObject* Sender) { Link().WhenNoWaitRuns(Sender, [this] { LoadConfigFile(); }); }
void TMain::Zapis1Click(QObject* Sender) { Link().WhenNoWaitRuns(Sender, [this] { SaveConfigFile(); }); }

}  // namespace alvo
