#pragma once
// The alvo-sim command line.
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/pty_server.h"

namespace alvo::sim {

struct TCommandLine {
  TSimOptions options;
  std::string logPath;   // --log: one line per frame received
  std::string linkPath;  // --link: a symbolic link to the device
  std::string firmwarePath;  // --firmware-out: each completed upload's image
  bool help = false;
};

struct TUsageError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// Throws TUsageError for anything it does not understand.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

extern const char* const kUsage;

// "12.345 normal cmd=253 len=1 47": seconds since start, mode, command, payload in hex.
std::string FrameLogLine(const TReceivedFrame& frame, TimePoint start);

}  // namespace alvo::sim
