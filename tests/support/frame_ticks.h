#pragma once
// The tick at which the simulated controller received each frame: spacing
// counted in ticks holds on a loaded machine, where milliseconds do not.
#include <mutex>
#include <utility>
#include <vector>

#include "platform/timer.h"
#include "sim/pty_server.h"

namespace alvo::test {

class FrameTicks {
 public:
  // Stamps every frame the server receives with the timer's count of ticks
  // (a test that sets a frame observer of its own ends the stamping).
  void Watch(sim::TPtyServer& server, const TTimer& timer) {
    server.SetFrameObserver([this, &timer](const sim::TReceivedFrame& frame) {
      std::lock_guard lock(mutex_);
      stamps_.emplace_back(frame.command, timer.TicksHandled());
    });
  }
  std::vector<long long> Of(std::uint8_t command) {
    std::lock_guard lock(mutex_);
    std::vector<long long> out;
    for (const auto& [c, tick] : stamps_)
      if (c == command) out.push_back(tick);
    return out;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::uint8_t, long long>> stamps_;
};

}  // namespace alvo::test
