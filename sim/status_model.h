#pragma once
// The live state the controller reports in its 18-byte status reply, moving
// as a real unit's does after power-up: the GSM modem works through its
// start-up states, the signal wanders once the modem has registered, the
// readings carry a little noise and the daily counters grow now and then.
#include <cstdint>
#include <random>

#include "platform/bytes.h"
#include "sim/sim_clock.h"

namespace alvo::sim {

inline constexpr std::size_t kStatusReplyBytes = 18;
inline constexpr std::uint8_t kModemConnected = 19;
inline constexpr std::uint8_t kNoSignal = 99;

class TStatusModel {
 public:
  explicit TStatusModel(TimePoint powerOn, Millis modemStep = Millis(300));

  // The unit (re)starts: the modem begins again from state 0.
  void Boot(TimePoint at) { bootedAt_ = at; }
  void SetModemStep(Millis step) { modemStep_ = step; }

  std::uint8_t ModemState(TimePoint now) const;

  // One status reply; each call moves the wandering values a little. The
  // counters stop at the daily limits when these are above 0.
  Bytes Reply(TimePoint now, int smsLimit, int callLimit);

  void ResetCounters() { sms_ = calls_ = 0; }
  void SetCounters(std::uint8_t sms, std::uint8_t calls) {
    sms_ = sms;
    calls_ = calls;
  }
  std::uint8_t SmsToday() const { return sms_; }
  std::uint8_t CallsToday() const { return calls_; }

 private:
  int Wander(int value, int low, int high, int step);
  bool Chance(int oneIn);

  TimePoint bootedAt_;
  Millis modemStep_;
  std::minstd_rand rng_{20240501};
  std::uint8_t sms_ = 0;
  std::uint8_t calls_ = 0;
  int events_ = 0;
  int signal_ = 15;
  int dc_ = 125;
  int ext_ = 148;
  int t1_ = 293;
  int t2_ = 290;
  int t3_ = 215;
  int humidity_ = 555;
};

}  // namespace alvo::sim
