/*
 * Computes one spin-button step of a limit byte and maps button numbers to their limits. StepLimit
 * sends corrections through the sign-and-magnitude pair below and every other family through its
 * byte bounds. SpinButtonOfNumber finds a button's entry by a linear search of SpinButtons.
 */
#include "config/spin_steps.h"

namespace alvo {

namespace {

struct TBounds {
  std::uint8_t lo;
  std::uint8_t hi;
};

constexpr TBounds BoundsOf(TStepFamily family) {
  switch (family) {
    case TStepFamily::StepSupplyLevel: return {2, 170};
    case TStepFamily::StepHumidity: return {0, 100};
    // The full byte range, so an excess-temperature step stops only at 0 and 255.
    default: return {0, 255};
  }
}

// The sign bit with a zero magnitude, that is minus zero.
constexpr std::uint8_t kNegativeZero = 128;
constexpr std::uint8_t kMinusQuarter = 129;  // -0,25
constexpr std::uint8_t kPlusMost = 127;      // +31,75
constexpr std::uint8_t kMinusMost = 254;     // -31,50: -31,75 is never the result of a step

// Towards plus: the magnitude grows on the plus side and shrinks on the minus side.
std::uint8_t CorrectionUp(std::uint8_t b) {
  if (b == kMinusQuarter) return 0;
  if (b == kNegativeZero) return 1;  // shown +0,0, so stepped as the zero it shows
  if (b < kPlusMost) return static_cast<std::uint8_t>(b + 1);
  if (b == kPlusMost) return b;
  // Bytes above 129 are negative, so a smaller byte is a smaller magnitude: 130 (-0,50) steps up
  // to 129 (-0,25).
  return static_cast<std::uint8_t>(b - 1);
}

std::uint8_t CorrectionDown(std::uint8_t b) {
  if (b == 0 || b == kNegativeZero) return kMinusQuarter;
  if (b <= kPlusMost) return static_cast<std::uint8_t>(b - 1);
  // 255 (-31,75) also steps down to 254, which pulls it back into bounds.
  if (b >= kMinusMost) return kMinusMost;
  return static_cast<std::uint8_t>(b + 1);
}

}  // namespace

std::uint8_t StepLimit(TStepFamily family, TStepDirection direction, std::uint8_t b) {
  const bool up = direction == TStepDirection::sdUp;
  if (family == TStepFamily::StepCorrection) return up ? CorrectionUp(b) : CorrectionDown(b);
  const TBounds bounds = BoundsOf(family);
  // A byte above hi stays where it is on an up step, so it never moves further out; a down step
  // still lowers it by one, for example a supply level of 171 becomes 170.
  if (up) return b < bounds.hi ? static_cast<std::uint8_t>(b + 1) : b;
  return b > bounds.lo ? static_cast<std::uint8_t>(b - 1) : b;
}

namespace {
using SF = TStepFamily;
}

const std::array<TSpinButtonInfo, kLimitCount> SpinButtons = {{
    {1, liT1Max, SF::StepExcessTemp},
    {2, liT1Min, SF::StepExcessTemp},
    {3, liT1Correction, SF::StepCorrection},
    {4, liT2Max, SF::StepExcessTemp},
    {5, liT2Min, SF::StepExcessTemp},
    {6, liT2Correction, SF::StepCorrection},
    {7, liExtSupplyLevel, SF::StepSupplyLevel},
    {8, liDcSupplyLevel, SF::StepSupplyLevel},
    {9, liT3Correction, SF::StepCorrection},
    {10, liT3Min, SF::StepExcessTemp},
    {11, liT3Max, SF::StepExcessTemp},
    {13, liHumidityMin, SF::StepHumidity},
    {14, liHumidityMax, SF::StepHumidity},
}};

const TSpinButtonInfo* SpinButtonOfNumber(int number) {
  for (const TSpinButtonInfo& info : SpinButtons)
    if (info.number == number) return &info;
  return nullptr;
}

}  // namespace alvo
