/*
 * Opens a pseudo-terminal and keeps its slave side open in raw mode, so the code under test can
 * open and close the port by name. A link named com0 in a temporary folder gives a pattern of port
 * names that leads to it. Write and Read work on the non-blocking master, with Read waiting
 * through poll until it has enough bytes or time runs out. Hangup closes both ends early, and the
 * destructor closes only what is still open.
 */
#include "pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <stdexcept>

namespace alvo::test {

PtyPair::PtyPair() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  // Any failed step of opening, granting or unlocking the master throws, so a test never runs
  // without a pty.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
  slavePath_ = QString::fromLocal8Bit(ptsname(master_));
  // Holding the slave open keeps reads on the master from failing while the
  // code under test has the port closed.
  slaveKeeper_ = ::open(slavePath_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
  termios tio{};
  tcgetattr(slaveKeeper_, &tio);
  // Raw mode passes every byte through unchanged, with no echo, line editing or translation of
  // control characters.
  cfmakeraw(&tio);
  tcsetattr(slaveKeeper_, TCSANOW, &tio);
  // Non-blocking, so a read after poll returns whatever is there instead of waiting for more.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  QFile::link(slavePath_, dir_.filePath(QStringLiteral("com0")));
}

PtyPair::~PtyPair() {
  if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
  if (master_ >= 0) ::close(master_);
}

void PtyPair::Hangup() {
  if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
  if (master_ >= 0) ::close(master_);
  // -1 marks both ends closed, so the destructor does not close them a second time.
  slaveKeeper_ = master_ = -1;
}

QString PtyPair::Pattern() const { return dir_.filePath(QStringLiteral("com%d")); }

void PtyPair::Write(const std::string& bytes) {
  // Loops until the master has taken every byte, since one write may take only part of them.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) done += static_cast<std::size_t>(n);
  }
}

std::string PtyPair::Read(std::size_t count, int timeoutMs) {
  std::string out;
  QElapsedTimer clock;
  clock.start();
  while (out.size() < count) {
    // The time still left, so that all the polls together stay within timeoutMs.
    const int left = timeoutMs - static_cast<int>(clock.elapsed());
    if (left <= 0) break;
    pollfd p{master_, POLLIN, 0};
    // On a timeout or an error the loop goes back to the time check, which ends it once time is
    // up.
    if (::poll(&p, 1, left) <= 0) continue;
    char buf[512];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

// The largest size_t as the count, so only the timeout ends the read.
std::string PtyPair::ReadFor(int timeoutMs) { return Read(static_cast<std::size_t>(-1), timeoutMs); }

}  // namespace alvo::test
