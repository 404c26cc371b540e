// The simulated controller's memory over many status polls on an unpaced
// line, in this process: once with the options alvo-sim serves with, which
// keep no records, and once keeping them as the tests do, for comparison.
#include <cstdio>
#include <fstream>
#include <string>

#include "sim/cli.h"
#include "sim_test_support.h"

using namespace alvo;

namespace {

constexpr int kPolls = 60'000;
constexpr int kWarmPolls = 10'000;  // allocators and buffers settled by then

// Resident memory in kB, from /proc/self/status; -1 if it cannot be read.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

bool Run(const char* what, bool keepRecords) {
  sim::TSimOptions options = sim::ParseCommandLine({"--instant"}).options;
  options.controller.keepRecords = keepRecords;
  sim::TPtyServer server(options);
  sim::test::TPtyClient client(server.SlavePath());
  const long start = ResidentKb();
  long warm = start;
  for (int i = 1; i <= kPolls; ++i) {
    client.Send(cmdStatus, "G");
    if (!client.AwaitReply(sim::Millis(1000))) {
      std::fprintf(stderr, "%s: no reply to poll %d\n", what, i);
      return false;
    }
    if (i == kWarmPolls) warm = ResidentKb();
  }
  const long end = ResidentKb();
  std::printf("%-28s VmRSS start %6ld kB, after %d polls %6ld kB, after %d %6ld kB: %6.1f bytes a poll\n", what,
              start, kWarmPolls, warm, kPolls, end, 1024.0 * static_cast<double>(end - warm) / (kPolls - kWarmPolls));
  std::fflush(stdout);
  return start > 0;
}

}  // namespace

int main() {
  const bool served = Run("sim memory, as alvo-sim", false);
  const bool recorded = Run("sim memory, records kept", true);
  return served && recorded ? 0 : 1;
}
