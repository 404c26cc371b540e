// A process that opens port 1 of the pattern it is given the way the program
// does, takes the termination signals, and then never returns to an event
// loop, like a program stuck in a handler: tests end it with signals from
// outside. It says "open" once the port is open, and "noted" once it has
// noted a signal.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>

#include "platform/errors.h"
#include "platform/serial_port.h"
#include "platform/termination_signals.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATTERN\n", argv[0]);
    return 2;
  }
  alvo::TTerminationSignals taker;
  if (QString error; !taker.Install(error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  alvo::TVaComm port;
  port.SetDeviceName(QString::fromLocal8Bit(argv[1]));
  try {
    port.OpenPort();
  } catch (const alvo::Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::puts("open");
  std::fflush(stdout);
  // Looks now and then rather than waiting for the signal: one taken on
  // another thread, or before a wait began, would wake no wait.
  for (bool said = false;; usleep(10000)) {
    if (said || !alvo::TerminationRequested()) continue;
    std::puts("noted");
    std::fflush(stdout);
    said = true;
  }
}
