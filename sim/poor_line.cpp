/*
 * Decides the fate of each reply on the simulated poor line. Disturb takes a fixed set of draws
 * from the seeded generator and first checks held-back requests for resends. It then applies drop,
 * past-the-last-try, lateness, bad sum, stray bytes and doubling, and returns the writes with a
 * TDisturbance that Describe renders as text. Draws become values through Chance and Between, not
 * through library distributions.
 */
#include "sim/poor_line.h"

#include <algorithm>
#include <array>

#include "config/config_blocks.h"

namespace alvo::sim {

namespace {

constexpr Millis kProgramTick{100};

// Every reply moves the generator by this many draws, whatever it became.
constexpr std::size_t kDraws = 10;
// Each reply gets one draw for every slot named here, whether or not its share is ever tested.
enum TDraw { drDrop, drPast, drPastAt, drLate, drLateBy, drBadSum, drBadBy, drNoise, drNoiseBytes, drDoubled };

// The generator's output is fixed by the standard; the library's
// distributions are not, so the line maps draws to values itself.
bool Chance(std::uint32_t draw, double share) { return static_cast<double>(draw) < share * 4294967296.0; }

// Maps a 32-bit draw onto [low, high] inclusive by multiply and shift: low 1 and high 4000 give
// span 4000, and a draw of 2^31 yields 1 + 2000 = 2001 ms.
Millis Between(std::uint32_t draw, Millis low, Millis high) {
  if (high <= low) return high;
  const auto span = static_cast<std::uint64_t>((high - low).count()) + 1;
  return low + Millis(static_cast<Millis::rep>((draw * span) >> 32));
}

// Uses a generator of its own, seeded by one draw, so the number of stray bytes never changes how
// far the line's generator moves. Bytes come from 255 values with kDeviceStart skipped, so a start
// byte appears only where one is placed below.
Bytes StrayBytes(std::uint32_t seed, std::size_t most, double withStart) {
  if (most == 0) return {};
  std::mt19937 rng(seed);
  Bytes noise(1 + rng() % most, '\0');
  for (char& b : noise) {
    auto value = rng() % 255;
    if (value >= kDeviceStart) ++value;
    b = static_cast<char>(value);
  }
  const std::uint32_t start = static_cast<std::uint32_t>(rng());
  const std::uint32_t where = static_cast<std::uint32_t>(rng());
  if (Chance(start, withStart)) noise[where % noise.size()] = static_cast<char>(kDeviceStart);
  return noise;
}

}  // namespace

TPoorLine TPoorLine::ForTick(Millis tick) const {
  TPoorLine scaled = *this;
  // Integer scaling: with a 50 ms tick, maxDelay 4000 becomes 4000 * 50 / 100 = 2000.
  for (Millis* d : {&scaled.maxDelay, &scaled.pastFrom, &scaled.pastTo}) *d = *d * tick.count() / kProgramTick.count();
  return scaled;
}

std::string TDisturbance::Describe() const {
  std::vector<std::string> parts;
  if (fate == dfDropped) parts.push_back("dropped");
  if (fate == dfUnansweredResend) parts.push_back("resend, not answered");
  if (fate == dfLostInRestart) parts.push_back("lost in a restart");
  if (pastLastTry) parts.push_back("past the last try " + std::to_string(delay.count()) + " ms");
  else if (delay > Millis(0)) parts.push_back("late " + std::to_string(delay.count()) + " ms");
  if (badSum) parts.push_back("bad sum");
  if (!noise.empty())
    parts.push_back(std::to_string(noise.size()) + (noise.size() == 1 ? " stray byte" : " stray bytes") +
                    (noise.find(static_cast<char>(kDeviceStart)) != Bytes::npos ? " with a t" : ""));
  if (doubled) parts.push_back("doubled");
  if (parts.empty()) return "sent";
  std::string text = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) text += ", " + parts[i];
  return text;
}

int TryTicks(std::uint8_t command) {
  if (IsReadBlockCommand(command)) return kReadBlockWait;
  if (const TConfigBlock* block = ConfigBlockOfCommand(command)) return block->WriteWait;
  return kReplyWait;
}

TPoorLineDice::TPoorLineDice(const TPoorLine& line) : line_(line), rng_(line.seed) {}

// All draws are taken before any early return, so every reply moves the generator by kDraws
// whatever its fate.
TPoorLineDice::TOutcome TPoorLineDice::Disturb(const Bytes& reply, const TDeviceFrame& request, TimePoint now) {
  std::array<std::uint32_t, kDraws> draw;
  for (std::uint32_t& d : draw) d = static_cast<std::uint32_t>(rng_());
  TOutcome out;
  TDisturbance& e = out.entry;
  e.received = now;
  e.command = request.Command;

  std::erase_if(held_, [&](const THeld& h) { return now >= h.resendsUntil; });
  // A request matching a held one in command and payload is a resend arriving before its reply's
  // window opens, and it gets nothing.
  if (std::any_of(held_.begin(), held_.end(), [&](const THeld& h) {
        return h.command == request.Command && h.payload == request.Payload;
      })) {
    e.fate = TDisturbance::dfUnansweredResend;
    return out;
  }
  if (Chance(draw[drDrop], line_.drop)) {
    e.fate = TDisturbance::dfDropped;
    return out;
  }
  if (Chance(draw[drPast], line_.pastLastTry)) {
    // Whole and alone: the point is that the program gets it, too late.
    const int stretch = TryTicks(request.Command);
    // The window scales with the command's wait per try: a command whose TryTicks is twice
    // kReplyWait doubles both pastFrom and pastTo.
    const Millis from = line_.pastFrom * stretch / kReplyWait;
    e.pastLastTry = true;
    e.delay = Between(draw[drPastAt], from, line_.pastTo * stretch / kReplyWait);
    held_.push_back({request.Command, request.Payload, now + from});
    out.writes.push_back(reply);
    return out;
  }
  Bytes bytes = reply;
  if (Chance(draw[drLate], line_.late)) e.delay = Between(draw[drLateBy], Millis(1), line_.maxDelay);
  if (Chance(draw[drBadSum], line_.badSum) && !bytes.empty()) {
    e.badSum = true;
    const std::uint8_t right = FrameSum(std::string_view(bytes).substr(0, bytes.size() - 1));
    // Adding 1 to 255 to the right sum, modulo 256, always gives a byte that differs from it.
    bytes.back() = static_cast<char>(right + 1 + draw[drBadBy] % 255);
  }
  if (Chance(draw[drNoise], line_.noise))
    e.noise = StrayBytes(draw[drNoiseBytes], line_.maxNoiseBytes, line_.noiseWithStart);
  out.writes.push_back(e.noise + bytes);
  if (Chance(draw[drDoubled], line_.doubled)) {
    e.doubled = true;
    out.writes.push_back(bytes);
  }
  return out;
}

}  // namespace alvo::sim
