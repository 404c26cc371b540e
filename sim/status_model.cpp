#include "sim/status_model.h"

#include <algorithm>
#include <cstdlib>

namespace alvo::sim {

namespace {

// The modem reports its signal from the RSSI query on.
constexpr std::uint8_t kSignalKnownFrom = 17;
constexpr int kMaxEvents = 63;

// What the controller reads from a converter value, as the program shows it:
// 500 mV at 0 degrees, 2500 mV over 1024 steps, a millivolt a tenth of a degree.
int AnalogueTenths(std::uint16_t raw) { return static_cast<int>(std::uint32_t{raw} * 2500 / 1024) - 500; }
// The converter value shown nearest to t tenths of a degree (a step is about 2,4 tenths).
std::uint16_t AnalogueRaw(int tenths) {
  const int below = std::clamp((500 + tenths) * 1024 / 2500, 1, 1022);
  const auto raw = static_cast<std::uint16_t>(below);
  const auto next = static_cast<std::uint16_t>(below + 1);
  return std::abs(AnalogueTenths(next) - tenths) < std::abs(AnalogueTenths(raw) - tenths) ? next : raw;
}

std::uint16_t SignedRaw(int tenths) {
  return static_cast<std::uint16_t>(tenths < 0 ? 0x8000 | std::min(-tenths, 0x7FFF) : std::min(tenths, 0x7FFF));
}

constexpr std::uint16_t kAnalogueGone = 0;
constexpr std::uint16_t kDigitalGone = 0xFFFF;

// Reading states: 1 within its limits, 2 above the upper, 3 below the lower.
unsigned StateOf(int tenths, int lowTenths, int highTenths) {
  if (tenths > highTenths) return 2;
  if (tenths < lowTenths) return 3;
  return 1;
}
unsigned TemperatureState(int tenths, const std::optional<TLimitBytes>& limits, std::uint8_t TLimitBytes::*min,
                          std::uint8_t TLimitBytes::*max) {
  if (!limits) return 1;
  return StateOf(tenths, ((*limits).*min - 128) * 10, ((*limits).*max - 128) * 10);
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
  return std::clamp(value + Between(-step, step), low, high);
}

bool TStatusModel::Chance(int oneIn) { return Between(1, oneIn) == 1; }

int TStatusModel::Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

void TStatusModel::StepEpisode(TEpisode& e, int oneIn, int shortest, int longest) {
  if (e.Active()) {
    --e.pollsLeft;
  } else if (Chance(oneIn)) {
    e.pollsLeft = Between(shortest, longest);
  }
}

void TStatusModel::Move(bool connected) {
  for (TEpisode& in : inputs_) StepEpisode(in, 150, 3, 12);
  for (TEpisode& out : outputs_) StepEpisode(out, 200, 2, 8);
  StepEpisode(t1Gone_, 70, 1, 2);
  StepEpisode(t2Gone_, 70, 1, 2);
  StepEpisode(t3Gone_, 70, 1, 2);
  StepEpisode(extLost_, 200, 3, 8);
  if (connected) signal_ = Wander(signal_, 6, 28, 1);
  readings_.t1 = Wander(readings_.t1, 30, 70, 1);
  readings_.t2 = Wander(readings_.t2, 45, 95, 2);  // now and then above the usual upper limit
  readings_.t3 = Wander(readings_.t3, 35, 70, 1);
  readings_.humidity = Wander(readings_.humidity, 480, 620, 3);
  readings_.dc = Wander(readings_.dc, 123, 127, 1);
  readings_.ext = Wander(readings_.ext, 154, 162, 1);
}

TStatusReply TStatusModel::Compose(std::uint8_t modem, const TStatusSettings& settings) const {
  const std::optional<TLimitBytes>& limits = settings.limits;
  const TReadings& v = readings_;
  TStatusReply r;
  for (std::size_t i = 0; i < inputs_.size(); ++i)
    if (!inputs_[i].Active()) r.IoBits |= static_cast<std::uint8_t>(1u << i);  // open; shorted to ground is 0
  for (std::size_t i = 0; i < 3; ++i)
    if (outputs_[i].Active()) r.IoBits |= static_cast<std::uint8_t>(0x20u << i);
  r.EventBits = static_cast<std::uint8_t>(0x80 | (outputs_[3].Active() ? 0x40 : 0));  // the F flag set
  r.ModemState = modem;
  r.SignalLevel = modem >= kSignalKnownFrom ? static_cast<std::uint8_t>(signal_) : kNoSignal;
  r.SmsToday = sms_;
  r.CallsToday = calls_;
  const int ext = extLost_.Active() ? 0 : std::clamp(v.ext, 0, 255);
  const int dc = std::clamp(v.dc, 0, 255);
  r.DcVoltage = static_cast<std::uint8_t>(dc);
  r.ExtVoltage = static_cast<std::uint8_t>(ext);

  using L = TLimitBytes;
  r.T1Raw = t1Gone_.Active() ? kAnalogueGone : AnalogueRaw(v.t1);
  r.T2Raw = t2Gone_.Active() ? kAnalogueGone : AnalogueRaw(v.t2);
  const unsigned t1 = t1Gone_.Active() ? 0 : TemperatureState(AnalogueTenths(r.T1Raw), limits, &L::T1Min, &L::T1Max);
  const unsigned t2 = t2Gone_.Active() ? 0 : TemperatureState(AnalogueTenths(r.T2Raw), limits, &L::T2Min, &L::T2Max);
  const unsigned t3 = t3Gone_.Active() ? 0 : TemperatureState(v.t3, limits, &L::T3Min, &L::T3Max);
  const bool extOk = !limits || ext >= limits->ExtSupplyLevel;
  const bool dcOk = !limits || dc >= limits->DcSupplyLevel;
  r.ReadingStates = static_cast<std::uint8_t>(t1 << 6 | t2 << 4 | (extOk ? 0x08 : 0) | (dcOk ? 0x04 : 0) | t3);

  // T3 and the humidity come from one sensor: they drop out together.
  r.T3Raw = t3Gone_.Active() ? kDigitalGone : SignedRaw(v.t3);
  r.HumidityRaw = t3Gone_.Active() ? kDigitalGone : static_cast<std::uint16_t>(std::clamp(v.humidity, 0, 64000));
  r.HumidityState = static_cast<std::uint8_t>(
      t3Gone_.Active() ? 0 : !limits ? 1 : StateOf(v.humidity, limits->HumidityMin * 10, limits->HumidityMax * 10));
  return r;
}

// Every input, supply and reading whose alarm state changed is an event; a
// sensor that is gone keeps the state it had.
int TStatusModel::NewEvents(const TStatusReply& reply) {
  TAlarms now{};
  for (std::size_t i = 0; i < 5; ++i) now[i] = reply.IoBits >> i & 1;
  now[5] = reply.ReadingStates >> 3 & 1;
  now[6] = reply.ReadingStates >> 2 & 1;
  const unsigned states[] = {reply.ReadingStates >> 6 & 3u, reply.ReadingStates >> 4 & 3u, reply.ReadingStates & 3u,
                             reply.HumidityState & 3u};
  for (std::size_t i = 0; i < 4; ++i)
    now[7 + i] = states[i] != 0 ? states[i] : lastAlarms_ ? (*lastAlarms_)[7 + i] : 1;
  int changed = 0;
  if (lastAlarms_)
    for (std::size_t i = 0; i < now.size(); ++i) changed += now[i] != (*lastAlarms_)[i];
  lastAlarms_ = now;
  return changed;
}

// One waiting event a poll goes out as an SMS, now and then with a call.
void TStatusModel::SendEvent(const TStatusSettings& settings) {
  if (settings.smsLimit == 0 || sms_ < settings.smsLimit) sms_ = static_cast<std::uint8_t>(std::min(sms_ + 1, 255));
  if (!steady_ && Chance(3) && (settings.callLimit == 0 || calls_ < settings.callLimit))
    calls_ = static_cast<std::uint8_t>(std::min(calls_ + 1, 255));
  --events_;
}

Bytes TStatusModel::Reply(TimePoint now, const TStatusSettings& settings) {
  if (fixed_) return *fixed_;
  const std::uint8_t modem = ModemState(now);
  const bool connected = modem == kModemConnected;
  TStatusReply r = Compose(modem, settings);
  events_ = std::min(events_ + NewEvents(r), kMaxEvents);
  r.EventBits = static_cast<std::uint8_t>((r.EventBits & 0xC0) | events_);
  // Shown waiting in this reply; the SMS counts from the next.
  if (connected && events_ > 0) SendEvent(settings);
  // The first reply after power-up shows the unit at rest.
  if (!steady_) Move(connected);
  return EncodeStatusReply(r);
}

}  // namespace alvo::sim
