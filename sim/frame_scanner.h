#pragma once
// The controller's receiver: finds the program's frames in whatever the line
// delivers, several in one read if they came together, and finds its way
// back after a broken frame by giving up its start byte and looking again.
#include <cstddef>
#include <string_view>
#include <vector>

#include "link/frame_codec.h"
#include "sim/sim_clock.h"

namespace alvo::sim {

class THostFrameScanner {
 public:
  // A partial frame that sees no further byte for this long is taken as
  // broken, so a stray start byte cannot swallow the next real frame.
  static constexpr Millis kInterByteTimeout{100};

  // Frames (start "T", length up to 252, good sum) completed by these bytes.
  std::vector<TDeviceFrame> Feed(std::string_view bytes, TimePoint now);

  // Bytes held for a frame not yet complete.
  const Bytes& Pending() const { return pending_; }
  // Candidate frames rejected so far (sum or length wrong, or cut off).
  std::size_t BrokenFrames() const { return broken_; }

 private:
  Bytes pending_;
  TimePoint lastByte_{};
  std::size_t broken_ = 0;
};

}  // namespace alvo::sim
