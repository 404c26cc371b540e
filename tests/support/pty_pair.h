#pragma once
// A pseudo-terminal for tests: the test holds the master side, the code
// under test opens the slave by name (or by a link in a folder of ports).
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace alvo::test {

class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  QString SlavePath() const { return slavePath_; }
  // A pattern for ALVO_SERIAL_PATTERN whose port 1 is this pty.
  QString Pattern() const;

  void Write(const std::string& bytes);
  // Bytes read from the master until `count` have arrived or the time is up.
  std::string Read(std::size_t count, int timeoutMs);
  // Whatever arrives within the time.
  std::string ReadFor(int timeoutMs);
  int MasterFd() const { return master_; }
  // The other end goes away, as when a serial adapter is pulled out.
  void Hangup();

 private:
  int master_ = -1;
  int slaveKeeper_ = -1;
  QString slavePath_;
  QTemporaryDir dir_;
};

}  // namespace alvo::test
