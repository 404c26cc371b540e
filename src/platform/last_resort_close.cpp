#include "last_resort_close.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace alvo {

namespace {

// The armed port, read by the handler on whichever thread takes the signal.
// Only the GUI thread writes it, and only while it is not armed.
std::atomic<bool> g_armed{false};
// Set by the handler before it looks at the slot. Whoever disarms after it
// leaves the descriptor open: the handler may be using it, and the process
// ends in a moment.
std::atomic<bool> g_ending{false};
static_assert(std::atomic<bool>::is_always_lock_free);
int g_fd = -1;
termios g_settings{};
char g_lockFile[PATH_MAX] = {};

// QSerialPort's lock file, whichever lock folder Qt chose: QLockFile keeps
// its file open for as long as it holds the lock, so it is the one of this
// process's open files named after the port.
QString LockFileOf(const QString& portName) {
  QString name = portName;
  name.replace(u'/', u'_');
  name.prepend(QStringLiteral("LCK.."));
  const QDir open(QStringLiteral("/proc/self/fd"));
  for (const QFileInfo& fd : open.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    const QString target = fd.symLinkTarget();
    if (!target.isEmpty() && QFileInfo(target).fileName() == name) return target;
  }
  return QString();
}

}  // namespace

bool TLastResortClose::Prepare(const QString& device, QString& error) {
  Disarm();
  fd_ = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ >= 0 && tcgetattr(fd_, &settings_) == 0) return true;
  error = qt_error_string(errno);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return false;
}

void TLastResortClose::Arm(const QString& portName) {
  if (fd_ < 0 || armed_ || g_armed.load() || g_ending.load()) return;
  const QByteArray lockFile = QFile::encodeName(LockFileOf(portName));
  g_fd = fd_;
  g_settings = settings_;
  // A path too long to keep is left to the next start, which takes over a
  // lock file whose process is gone.
  const bool fits = lockFile.size() < static_cast<qsizetype>(sizeof g_lockFile);
  std::memcpy(g_lockFile, fits ? lockFile.constData() : "", fits ? lockFile.size() + 1 : 1);
  g_armed.store(true);
  armed_ = true;
}

void TLastResortClose::Disarm() {
  if (armed_) {
    armed_ = false;
    g_armed.store(false);
    if (g_ending.load()) {
      fd_ = -1;
      return;
    }
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void CloseArmedPortNow() {
  g_ending.store(true);
  if (!g_armed.load()) return;
  // In the order of the port's own close. A failure leaves nothing more to
  // do: the process ends.
  tcsetattr(g_fd, TCSANOW, &g_settings);
  ioctl(g_fd, TIOCNXCL);
  if (g_lockFile[0] != '\0') unlink(g_lockFile);
}

}  // namespace alvo
