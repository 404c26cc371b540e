#pragma once
// What a port left behind as the next open would meet it: its lock files
// and the line's exclusive flag.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <optional>
#include <string>

namespace alvo::test {

// The lock files a serial port takes, in the folders it may take them in.
inline QStringList LockFilesOf(const QString& device) {
  QString name = QStringLiteral("LCK..") + (device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device);
  name.replace(u'/', u'_');
  QStringList found;
  for (const char* folder : {"/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp"}) {
    const QString path = QDir(QString::fromLatin1(folder)).filePath(name);
    if (QFileInfo::exists(path)) found << path;
  }
  return found;
}

// Whether the line's exclusive flag stands.
inline std::optional<bool> Exclusive(const std::string& slave) {
  const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EBUSY) return true;  // not root: the flag refused this open
    return std::nullopt;
  }
  int exclusive = 0;
  const bool asked = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0;
  ::close(fd);
  if (!asked) return std::nullopt;
  return exclusive != 0;
}

}  // namespace alvo::test
