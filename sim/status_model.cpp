#include "sim/status_model.h"

#include <algorithm>

namespace alvo::sim {

namespace {

// Fields at their offsets; the 2-byte ones little-endian.
enum : std::size_t {
  kIoBits = 0, kEventBits = 1, kModemState = 2, kSignalLevel = 3, kSmsToday = 4, kCallsToday = 5,
  kDcVoltage = 6, kExtVoltage = 7, kT1Raw = 8, kT2Raw = 10, kReadingStates = 12, kHumidityRaw = 13,
  kT3Raw = 15, kHumidityState = 17,
};

// The modem reports its signal from the RSSI query on.
constexpr std::uint8_t kSignalKnownFrom = 17;

void Put16(Bytes& b, std::size_t at, int value) {
  b[at] = static_cast<char>(value & 0xFF);
  b[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

TStatusModel::TStatusModel(TimePoint powerOn, Millis modemStep) : bootedAt_(powerOn), modemStep_(modemStep) {}

std::uint8_t TStatusModel::ModemState(TimePoint now) const {
  if (now <= bootedAt_) return 0;
  if (modemStep_.count() <= 0) return kModemConnected;
  const auto steps = (now - bootedAt_) / modemStep_;
  return static_cast<std::uint8_t>(std::min<decltype(steps)>(steps, kModemConnected));
}

int TStatusModel::Wander(int value, int low, int high, int step) {
  const int delta = std::uniform_int_distribution<int>(-step, step)(rng_);
  return std::clamp(value + delta, low, high);
}

bool TStatusModel::Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(rng_) == 1; }

Bytes TStatusModel::Reply(TimePoint now, int smsLimit, int callLimit) {
  const std::uint8_t modem = ModemState(now);
  if (modem == kModemConnected) {
    // An event waits for one poll and then goes out as an SMS, now and then a call too.
    if (events_ > 0) {
      if (smsLimit == 0 || sms_ < smsLimit) sms_ = static_cast<std::uint8_t>(std::min(sms_ + 1, 255));
      if (Chance(3) && (callLimit == 0 || calls_ < callLimit))
        calls_ = static_cast<std::uint8_t>(std::min(calls_ + 1, 255));
      events_ = 0;
    } else if (Chance(25)) {
      events_ = 1;
    }
  }
  signal_ = Wander(signal_, 10, 20, 1);
  dc_ = Wander(dc_, 124, 126, 1);
  ext_ = Wander(ext_, 147, 149, 1);
  t1_ = Wander(t1_, 292, 294, 1);
  t2_ = Wander(t2_, 289, 291, 1);
  t3_ = Wander(t3_, 213, 217, 1);
  humidity_ = Wander(humidity_, 548, 562, 2);

  Bytes b(kStatusReplyBytes, '\0');
  b[kIoBits] = 0x1F;                                     // inputs open, outputs off
  b[kEventBits] = static_cast<char>(0x80 | events_);     // F flag set
  b[kModemState] = static_cast<char>(modem);
  b[kSignalLevel] = static_cast<char>(modem >= kSignalKnownFrom ? signal_ : kNoSignal);
  b[kSmsToday] = static_cast<char>(sms_);
  b[kCallsToday] = static_cast<char>(calls_);
  b[kDcVoltage] = static_cast<char>(dc_);
  b[kExtVoltage] = static_cast<char>(ext_);
  Put16(b, kT1Raw, t1_);
  Put16(b, kT2Raw, t2_);
  b[kReadingStates] = 0x5D;  // T1, T2, T3 normal (1); both supplies present
  Put16(b, kHumidityRaw, humidity_);
  Put16(b, kT3Raw, t3_);
  b[kHumidityState] = 0x01;
  return b;
}

}  // namespace alvo::sim
