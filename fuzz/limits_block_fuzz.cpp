// The read of the limits block: a reply shorter than 13 bytes changes no
// limit; a longer one replaces all 13 from its first 13 bytes, which encode
// back unchanged. Each byte then renders, and steps from it keep to their
// family's rules.
//
// Input: the reply's payload.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/limits.h"
#include "config/spin_steps.h"
#include "fuzz_support.h"

using alvo::Bytes;

namespace {

void CheckSteps(const alvo::TSpinButtonInfo& spin, std::uint8_t b) {
  using F = alvo::TStepFamily;
  for (const auto direction : {alvo::TStepDirection::sdUp, alvo::TStepDirection::sdDown}) {
    const std::uint8_t after = alvo::StepLimit(spin.family, direction, b);
    if (spin.family == F::StepCorrection) {
      CHECK(after != 128 && after != 255);
      continue;
    }
    const int moved = after - b;
    CHECK(moved >= -1 && moved <= 1);
    CHECK(direction == alvo::TStepDirection::sdUp ? moved >= 0 : moved <= 0);
  }
}

void Check(std::string_view input, const Bytes& payload) {
  alvo::TLimitBytes limits;
  alvo::ApplyStartupLimitDefaults(limits);
  const alvo::TLimitBytes before = limits;
  const bool read = alvo::DecodeLimitsBlock(payload, limits);
  CHECK(read == (input.size() >= alvo::kLimitsBlockSize));
  if (!read) {
    CHECK(limits == before);
    return;
  }
  CHECK(alvo::EncodeLimitsBlock(limits) == input.substr(0, alvo::kLimitsBlockSize));
  for (const alvo::TLimitInfo& info : alvo::LimitTable) {
    const std::string text = alvo::RenderLimit(limits, info);
    CHECK(!text.empty() && text.size() <= 7);
  }
  for (const alvo::TSpinButtonInfo& spin : alvo::SpinButtons)
    CheckSteps(spin, alvo::LimitByte(limits, alvo::LimitTable[spin.limit]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return alvo::fuzz::AsReplyPayload(data, size, Check);
}
