#pragma once
// How the controller's answers go out on the line: at the real 4800-baud
// rate or at once, byte by byte if asked, late or with noise in front, and
// always in the order they were queued. It only plans the writes; the server
// makes them when they fall due.
#include <cstddef>
#include <deque>
#include <optional>
#include <random>
#include <vector>

#include "sim/controller.h"
#include "sim/sim_clock.h"

namespace alvo::sim {

struct TLineOptions {
  bool paced = true;      // each byte at the line rate, about 2.08 ms apart, both ways
  bool split = false;     // each reply byte a write of its own, splitGap apart
  Millis splitGap{3};
  std::size_t noiseBytes = 0;   // junk before each reply
  bool noiseWithStart = false;  // the junk begins with a "t"
  Millis replyDelay{0};         // before every answer, acknowledgements included
};

// One write() of the server.
struct TSegment {
  TimePoint due;
  Bytes bytes;
  // The least time after the write before it, counted from when that write
  // was really made: a paced line's time for these bytes, the quiet line
  // around an acknowledgement, the gap of a split reply. So a write held up
  // (the simulator's thread stopped, a loaded machine) moves the rest back
  // with it, and the line never runs faster than its rate to catch up.
  Clock::duration minGap{};
  std::optional<std::size_t> disturbance{};  // of the write it belongs to
  bool begins = false;                     // the first of its write's segments
};

class TTransmitter {
 public:
  // 10 bits a byte at 4800 baud.
  static constexpr std::chrono::microseconds kByteTime{10'000'000 / 4800};
  // Quiet line on both sides of an acknowledgement, so that it is read alone.
  static constexpr Millis kAloneGap{5};

  explicit TTransmitter(TLineOptions options = {}) : options_(options) {}

  const TLineOptions& Options() const { return options_; }
  // Applies to what is queued from now on.
  void SetOptions(const TLineOptions& options) { options_ = options; }

  // Returns the disturbance-log places of the replies that a restart among
  // the writes took off the line before they began.
  std::vector<std::size_t> Queue(const std::vector<TSimWrite>& writes, TimePoint now);

  // When bytes the program wrote at `now` have all come in: a paced line
  // carries them at the line rate too, one after the other.
  TimePoint Arrival(std::size_t bytes, TimePoint now);

  bool Empty() const { return queue_.empty(); }
  std::optional<TimePoint> NextDue() const;
  // The segments due at now, in order, each to be written on its own; the
  // one after them is moved back to keep its least gap from now.
  std::vector<TSegment> TakeDue(TimePoint now);
  // The segments taken last went to the line, the last of them at `at`
  // (later than the now they were taken at when the writer was held up).
  void Written(TimePoint at);
  // Back to the front after a write that the line could not take whole; a
  // segment partly written has begun.
  void PutBack(TSegment segment) { queue_.push_front(std::move(segment)); }

 private:
  Bytes Noise();
  void Push(TimePoint due, Bytes bytes, Clock::duration minGap, const TSimWrite& write, bool begins);
  std::vector<std::size_t> DropUnbegun(TimePoint now);

  TLineOptions options_;
  std::deque<TSegment> queue_;
  TimePoint lineFreeAt_{};
  TimePoint receivedUntil_{};
  bool afterAck_ = false;  // the next segment keeps the quiet gap after an acknowledgement
  std::minstd_rand rng_{4800};
};

}  // namespace alvo::sim
