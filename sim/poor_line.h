#pragma once
// A poor long cable between the controller and the program: replies of the
// normal firmware lost, late, with a wrong sum, with stray bytes in front or
// sent twice. Random but repeatable: one seeded generator, moved by the same
// number of draws for every reply, so that the same seed and the same frames
// give the same line, and changing one share leaves the others' draws alone.
//
// "Past the last try": the program writes a request up to three times, a try
// apart, and gives up after the third try. Such a reply is held back into a
// window just past that, and the same frame coming again before the window
// opens (the program's resends) gets no answer, so nothing reaches the
// program before it has given up.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "link/frame_codec.h"
#include "sim/sim_clock.h"

namespace alvo::sim {

// Shares are probabilities per reply, 0 to 1. Durations are for the program's
// 100 ms tick; ForTick scales them for a program run with another.
struct TPoorLine {
  std::uint32_t seed = 0;
  double drop = 0.05;      // never sent
  double late = 0.10;      // held back by a time drawn up to maxDelay
  Millis maxDelay{4000};
  double pastLastTry = 0.03;  // held back into [pastFrom, pastTo] after the request came in
  // For a request that waits 10 ticks a try; stretched in proportion for the
  // longer waits (block reads, some block writes).
  Millis pastFrom{3200};
  Millis pastTo{3800};
  double badSum = 0.05;
  double noise = 0.05;  // 1 to maxNoiseBytes stray bytes just before the reply
  std::size_t maxNoiseBytes = 4;
  double noiseWithStart = 0.5;  // share of the stray bytes that hold one "t"
  double doubled = 0.05;        // written twice, back to back

  TPoorLine ForTick(Millis tick) const;
  bool operator==(const TPoorLine&) const = default;
};

// What became of one reply of the normal firmware.
struct TDisturbance {
  enum TFate {
    dfSent,
    dfDropped,
    dfUnansweredResend,  // the same frame again before a reply past the last try
    dfLostInRestart,     // still held back when the controller restarted
  };
  std::size_t frame = 0;  // its request's place in the controller's frame log
  TimePoint received{};   // when its request was in
  std::uint8_t command = 0;
  TFate fate = dfSent;
  // Held back this long after the request was in; a reply never overtakes one
  // queued before it, so it may go out later still.
  Millis delay{0};
  bool pastLastTry = false;
  bool badSum = false;
  Bytes noise;  // stray bytes written just before it
  bool doubled = false;
  // When its bytes (stray ones included) really went to the line; unset for
  // one not yet sent or never sent.
  std::optional<TimePoint> firstWrite;
  std::optional<TimePoint> lastWrite;

  bool Sent() const { return fate == dfSent; }
  bool operator==(const TDisturbance&) const = default;
  // "late 1234 ms, bad sum, 3 stray bytes with a t, doubled"; "sent" for none.
  std::string Describe() const;
};

// The ticks of each try the program gives the request with this command.
int TryTicks(std::uint8_t command);

class TPoorLineDice {
 public:
  explicit TPoorLineDice(const TPoorLine& line);

  struct TOutcome {
    TDisturbance entry;  // frame and write times not filled in
    std::vector<Bytes> writes;  // to the line in order, each held back by entry.delay
  };
  TOutcome Disturb(const Bytes& reply, const TDeviceFrame& request, TimePoint now);
  // After a restart no resend of the held request can come.
  void Restart() { held_.clear(); }

 private:
  struct THeld {
    std::uint8_t command;
    Bytes payload;
    TimePoint resendsUntil;
  };

  TPoorLine line_;
  std::mt19937 rng_;
  std::vector<THeld> held_;
};

}  // namespace alvo::sim
