#pragma once
// The simulated controller as a unit of this build leaves the factory: its
// access code is the build's default, which the window offers at start, not
// the simulator's own.
#include "app/settings.h"
#include "platform/bytes.h"
#include "sim/pty_server.h"

namespace alvo::test {

// The build's default access code as a frame carries it.
inline Bytes DefaultCode() { return DefaultAccessCode().toStdString(); }

inline sim::TSimOptions ShippedUnit(sim::TSimOptions options = {}) {
  options.controller.password = DefaultCode();
  return options;
}

}  // namespace alvo::test
