#include "app/signal_end.h"

#include <QCoreApplication>

#include "app/main_window.h"

namespace alvo {

TSignalEnd::TSignalEnd(TMain& main) : main_(main) {
  signals_.OnSignal = [this](int signal) { End(signal); };
}

void TSignalEnd::End(int signal) {
  // Not the window's close: that pumps for a second, and a modal window
  // would keep it from running at all. Waits see the port closed and end
  // by themselves, without a box.
  if (main_.VaComm->PortIsOpen()) main_.VaComm->ClosePort();
  // Every running loop ends, and one started from here on returns at once.
  QCoreApplication::exit(128 + signal);
}

}  // namespace alvo
