/*
 * Checks StepLimit, which moves a limit byte one step up or down according to its step family, and
 * the spin buttons that apply it. Temperature limits step across the whole byte, supply levels and
 * humidity have narrower ranges, and corrections step in sign-and-magnitude quarter degrees.
 * SpinButtonOfNumber maps a button number to the limit beside it and that limit's family, and
 * StepMarksEdit decides whether a step also paints the edit.
 */
#include "config/spin_steps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace alvo {
namespace {

using F = TStepFamily;
constexpr auto Up = TStepDirection::sdUp;
constexpr auto Down = TStepDirection::sdDown;

TEST(SpinSteps, BoundsAndCorners) {
  const struct {
    F family;
    TStepDirection direction;
    int before;
    int after;
  } cases[] = {
      // whole degrees: -128 to +127
      {F::StepExcessTemp, Up, 255, 255},
      {F::StepExcessTemp, Down, 255, 254},
      {F::StepExcessTemp, Down, 0, 0},
      {F::StepExcessTemp, Up, 0, 1},
      {F::StepExcessTemp, Up, 127, 128},
      // supply levels: 0,2V to 17,0V; outside the range one unit towards it
      {F::StepSupplyLevel, Up, 170, 170},
      {F::StepSupplyLevel, Down, 2, 2},
      {F::StepSupplyLevel, Down, 3, 2},
      {F::StepSupplyLevel, Down, 0, 0},
      {F::StepSupplyLevel, Up, 0, 1},
      {F::StepSupplyLevel, Down, 200, 199},
      {F::StepSupplyLevel, Up, 200, 200},
      // humidity: 0 to 100
      {F::StepHumidity, Up, 100, 100},
      {F::StepHumidity, Down, 0, 0},
      {F::StepHumidity, Up, 150, 150},
      {F::StepHumidity, Down, 150, 149},
      {F::StepHumidity, Up, 99, 100},
      // corrections, sign and magnitude: -31,50 to +31,75
      {F::StepCorrection, Down, 0, 129},
      {F::StepCorrection, Up, 129, 0},
      {F::StepCorrection, Up, 0, 1},
      {F::StepCorrection, Down, 1, 0},
      {F::StepCorrection, Up, 126, 127},
      {F::StepCorrection, Up, 127, 127},
      {F::StepCorrection, Down, 127, 126},
      {F::StepCorrection, Down, 129, 130},
      {F::StepCorrection, Up, 130, 129},
      {F::StepCorrection, Down, 253, 254},
      {F::StepCorrection, Down, 254, 254},
      {F::StepCorrection, Up, 254, 253},
      {F::StepCorrection, Down, 255, 254},
      {F::StepCorrection, Up, 255, 254},
      // 128, a negative zero shown as +0,0, steps as the zero it shows
      {F::StepCorrection, Up, 128, 1},
      {F::StepCorrection, Down, 128, 129},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepLimit(c.family, c.direction, static_cast<std::uint8_t>(c.before)), c.after)
        << static_cast<int>(c.family) << (c.direction == Up ? " up from " : " down from ") << c.before;
}

// Read as a signed number of quarter degrees.
int Quarters(std::uint8_t b) { return b & 0x80 ? -(b & 0x7F) : b; }

TEST(SpinSteps, CorrectionStepsAreOneQuarterDegreeAndStopAtTheirEnds) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    for (TStepDirection d : {Up, Down}) {
      const std::uint8_t after = StepLimit(F::StepCorrection, d, byte);
      // 255 can arrive only from outside a step, and from there both directions go to 254, so
      // stepping never goes below -31,50.
      EXPECT_NE(after, 255) << "-31,75 is never the result of a step, from " << b;
      EXPECT_NE(after, 128) << "a step never makes a negative zero, from " << b;
      const int moved = Quarters(after) - Quarters(byte);
      // The ends are 127 (+31,75) going up and 254 (-31,50) going down.
      const bool atEnd = (d == Up && b == 127) || (d == Down && b == 254);
      // 255 moves to 254 in both directions, which is a quarter up or none at all, so it is
      // checked on its own.
      if (b == 255) {
        EXPECT_EQ(after, 254);
      } else if (atEnd) {
        EXPECT_EQ(after, byte) << b;
      } else {
        EXPECT_EQ(moved, d == Up ? 1 : -1) << b;
      }
    }
  }
  // Counting the steps shows the range holds 127 quarters above zero but only 126 below.
  std::uint8_t b = 0;
  for (int i = 0; i < 127; ++i) b = StepLimit(F::StepCorrection, Up, b);
  EXPECT_EQ(b, 127) << "127 steps up from +0,0 reach +31,75";
  b = 0;
  for (int i = 0; i < 126; ++i) b = StepLimit(F::StepCorrection, Down, b);
  EXPECT_EQ(b, 254) << "126 steps down from +0,0 reach -31,50";
}

TEST(SpinSteps, LinearFamiliesMoveOneUnitAndNeverLeaveTheirRange) {
  const struct {
    F family;
    int lo;
    int hi;
  } families[] = {{F::StepExcessTemp, 0, 255}, {F::StepSupplyLevel, 2, 170}, {F::StepHumidity, 0, 100}};
  for (const auto& f : families)
    for (int b = 0; b < 256; ++b) {
      const int up = StepLimit(f.family, Up, static_cast<std::uint8_t>(b));
      const int down = StepLimit(f.family, Down, static_cast<std::uint8_t>(b));
      // A value outside its range still steps towards it: supply 0 steps up to 1 though the
      // minimum is 2, and humidity 150 steps down to 149, but neither moves further away.
      EXPECT_EQ(up, b < f.hi ? b + 1 : b) << b;
      EXPECT_EQ(down, b > f.lo ? b - 1 : b) << b;
    }
}

TEST(SpinButtons, EachButtonStepsTheLimitBesideIt) {
  const struct {
    int number;
    const char* edit;
    F family;
  } expected[] = {
      {1, "Edit_T1Max", F::StepExcessTemp},   {2, "Edit_T1Min", F::StepExcessTemp},
      {3, "Edit_T1Korekta", F::StepCorrection}, {4, "Edit_T2Max", F::StepExcessTemp},
      {5, "Edit_T2Min", F::StepExcessTemp},   {6, "Edit_T2Korekta", F::StepCorrection},
      {7, "Edit_ACnap", F::StepSupplyLevel},  {8, "Edit_DCnap", F::StepSupplyLevel},
      {9, "Edit_T3Korekta", F::StepCorrection}, {10, "Edit_T3Min", F::StepExcessTemp},
      {11, "Edit_T3Max", F::StepExcessTemp},  {13, "Edit_WMin", F::StepHumidity},
      {14, "Edit_WMax", F::StepHumidity},
  };
  std::set<TLimitId> limits;
  for (const auto& e : expected) {
    // Numbers 1 to 11, 13 and 14 have buttons; 12 has none, and neither do 0, 15 or negative
    // numbers, as checked below.
    const TSpinButtonInfo* spin = SpinButtonOfNumber(e.number);
    ASSERT_NE(spin, nullptr) << e.number;
    EXPECT_STREQ(LimitTable[spin->limit].editName, e.edit) << e.number;
    EXPECT_EQ(spin->family, e.family) << e.number;
    limits.insert(spin->limit);
  }
  // The set must reach kLimitCount, so no two buttons share a limit and none is left out.
  EXPECT_EQ(limits.size(), kLimitCount);
  for (int number : {0, 12, 15, -1}) EXPECT_EQ(SpinButtonOfNumber(number), nullptr) << number;
  // Only the corrections paint their edit on every step.
  for (const TSpinButtonInfo& spin : SpinButtons)
    EXPECT_EQ(StepMarksEdit(spin.family), LimitTable[spin.limit].encoding == TLimitEncoding::leQuarterDegrees);
}

}  // namespace
}  // namespace alvo
