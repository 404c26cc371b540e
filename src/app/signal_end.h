#pragma once
// The program ended by SIGINT, SIGTERM or SIGHUP: the port is closed as the
// window's close closes it (its lock file removed, exclusive access dropped,
// the line's settings restored), nothing more goes to the controller, and
// every event loop ends, a modal window's included, the program returning
// 128 + the signal's number.
#include <QString>

#include "platform/termination_signals.h"

namespace alvo {

class TMain;

class TSignalEnd {
 public:
  explicit TSignalEnd(TMain& main);

  // False, with the reason, when the signals cannot be taken.
  bool Install(QString& error) { return signals_.Install(error); }

 private:
  void End(int signal);

  TMain& main_;
  TTerminationSignals signals_;
};

}  // namespace alvo
