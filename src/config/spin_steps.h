#pragma once
// The steps of the 13 limit spin buttons: each click moves its limit byte by
// one unit of the byte's encoding, within the bounds of the byte's family.
#include <array>
#include <cstdint>

#include "config/limits.h"

namespace alvo {

enum class TStepFamily {
  StepExcessTemp,   // whole degrees, 0 (-128) to 255 (+127)
  StepSupplyLevel,  // tenths of a volt, 2 (0,2V) to 170 (17,0V)
  StepHumidity,     // whole percent, 0 to 100
  StepCorrection,   // quarter degrees, sign and magnitude: 254 (-31,50) to 127 (+31,75)
};

enum class TStepDirection { sdUp, sdDown };

// The byte after one step. A byte outside its family's bounds (read from the
// controller or a file) moves one unit towards them, never further away.
std::uint8_t StepLimit(TStepFamily family, TStepDirection direction, std::uint8_t b);

// Whether every step paints the limit's edit red, whether or not the value
// changes; the other families are marked only through a changed text.
constexpr bool StepMarksEdit(TStepFamily family) { return family == TStepFamily::StepCorrection; }

struct TSpinButtonInfo {
  int number;  // SpinButton<number>: 1..11, 13, 14
  TLimitId limit;
  TStepFamily family;
};

extern const std::array<TSpinButtonInfo, kLimitCount> SpinButtons;

// nullptr for a number that names no spin button.
const TSpinButtonInfo* SpinButtonOfNumber(int number);

}  // namespace alvo
