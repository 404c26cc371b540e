#pragma once
// The live state the controller reports in its 18-byte status reply, moving
// as a real unit's does after power-up: the GSM modem works through its
// start-up states, the signal wanders once the modem has registered, inputs
// and outputs switch now and then, the readings drift and are judged against
// the stored limits, a sensor drops out for a poll or two, and every change
// of an alarm state is an event that goes out as an SMS (now and then a call
// too), counted in the daily counters.
//
// Random but repeatable: one seeded generator, moved once per reply.
#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "config/limits.h"
#include "config/status_reply.h"
#include "platform/bytes.h"
#include "sim/sim_clock.h"

namespace alvo::sim {

inline constexpr std::uint8_t kModemConnected = 19;
inline constexpr std::uint8_t kNoSignal = 99;

// What the controller judges its state by, from its stored configuration.
struct TStatusSettings {
  std::optional<TLimitBytes> limits;  // none: every reading counts as normal
  int smsLimit = 0;                   // daily limits; 0 means none
  int callLimit = 0;
};

class TStatusModel {
 public:
  explicit TStatusModel(TimePoint powerOn, Millis modemStep = Millis(300));

  // The unit (re)starts: the modem begins again from state 0.
  void Boot(TimePoint at) { bootedAt_ = at; }
  void SetModemStep(Millis step) { modemStep_ = step; }
  // Steady: nothing random moves any more (readings, signal, inputs, outputs,
  // drop-outs); the modem still starts up and changes of the limits still
  // change the states and raise events.
  void SetSteady(bool steady) { steady_ = steady; }
  // Every reply carries exactly this payload, of any length, until cleared;
  // the model stands still meanwhile.
  void SetFixedReply(std::optional<Bytes> payload) { fixed_ = std::move(payload); }

  std::uint8_t ModemState(TimePoint now) const;

  // One status reply; each call moves the model one poll on.
  Bytes Reply(TimePoint now, const TStatusSettings& settings);

  void ResetCounters() { sms_ = calls_ = 0; }
  void SetCounters(std::uint8_t sms, std::uint8_t calls) {
    sms_ = sms;
    calls_ = calls;
  }
  std::uint8_t SmsToday() const { return sms_; }
  std::uint8_t CallsToday() const { return calls_; }

  // The physical values, in tenths (degrees, percent, volts); set ones stay
  // until the next wandering step moves them (never, while steady).
  struct TReadings {
    int t1 = 46;         // a cold room
    int t2 = 61;
    int t3 = 52;         // the combined sensor beside T1
    int humidity = 555;
    int dc = 125;
    int ext = 158;
  };
  TReadings& Readings() { return readings_; }

 private:
  // A switch away from its rest state for a few polls: an input shorted, an
  // output on, a sensor gone, the external supply lost.
  struct TEpisode {
    int pollsLeft = 0;
    bool Active() const { return pollsLeft > 0; }
  };

  void Move(bool connected);
  // Counts a running episode down, or starts one with a chance of one in oneIn.
  void StepEpisode(TEpisode& e, int oneIn, int shortest, int longest);
  int Wander(int value, int low, int high, int step);
  bool Chance(int oneIn);
  int Between(int low, int high);
  TStatusReply Compose(std::uint8_t modem, const TStatusSettings& settings) const;
  int NewEvents(const TStatusReply& reply);
  void SendEvent(const TStatusSettings& settings);

  TimePoint bootedAt_;
  Millis modemStep_;
  bool steady_ = false;
  std::optional<Bytes> fixed_;
  std::minstd_rand rng_{20240501};
  std::uint8_t sms_ = 0;
  std::uint8_t calls_ = 0;
  int events_ = 0;
  int signal_ = 15;
  TReadings readings_;
  std::array<TEpisode, 5> inputs_{};
  std::array<TEpisode, 4> outputs_{};
  TEpisode t1Gone_, t2Gone_, t3Gone_, extLost_;
  // The alarm states of the last reply, to see what changed: five inputs,
  // two supplies, the states of T1, T2, T3 and the humidity.
  using TAlarms = std::array<unsigned, 11>;
  std::optional<TAlarms> lastAlarms_;
};

}  // namespace alvo::sim
