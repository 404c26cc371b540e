#pragma once
// The simulated controller as the tests run it: keeping every record for
// them to read, and on an instant line: with a 10 ms tick, 4800 baud would
// leave a busy machine little room within a wait. Tests about the line's pace
// set it themselves.
#include "sim/pty_server.h"

namespace alvo::test {

inline sim::TSimOptions Recorded() {
  sim::TSimOptions options;
  options.controller.keepRecords = true;
  return options;
}

inline sim::TSimOptions InstantLine() {
  sim::TSimOptions options = Recorded();
  options.line.paced = false;
  return options;
}

}  // namespace alvo::test
