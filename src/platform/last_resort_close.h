#pragma once
// The close of the open port that a second termination signal makes before
// it ends the process at once: the line's settings as they were before the
// open, its exclusive access dropped and its lock file removed, as the
// port's own close would. The GUI thread that would close the port may be
// stuck, or still busy with the first signal, so the handler does it itself,
// with what was kept while the port opened and only async-signal-safe calls.
#include <termios.h>

#include <QString>

namespace alvo {

class TLastResortClose {
 public:
  TLastResortClose() = default;
  ~TLastResortClose() { Disarm(); }
  TLastResortClose(const TLastResortClose&) = delete;
  TLastResortClose& operator=(const TLastResortClose&) = delete;

  // Before the port opens: a descriptor of its own on the device, held until
  // Disarm, and the line's settings as they are now. False, with the reason,
  // when the device cannot be opened or is no terminal.
  bool Prepare(const QString& device, QString& error);
  // Once the port is open, with the name QSerialPort gave it (its lock file
  // is named after it). The program has one port: while another is armed,
  // this one is not.
  void Arm(const QString& portName);
  // Once the port is closed, or its open has failed.
  void Disarm();

 private:
  int fd_ = -1;
  termios settings_{};
  bool armed_ = false;
};

// From the signal handler, just before _exit: closes the armed port as above.
void CloseArmedPortNow();

}  // namespace alvo
