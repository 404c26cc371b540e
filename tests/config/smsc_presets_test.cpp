/*
 * Checks how an SMSC number selects a preset. A device reply must be the twelve characters of a
 * known number followed by exactly one zero byte, while a file field must be those twelve
 * characters and nothing more. A missing terminator, a second zero, one changed digit, a trailing
 * space and an empty payload all give kOtherOperator.
 */
#include "config/smsc_presets.h"

#include <gtest/gtest.h>

namespace alvo {
namespace {

TEST(SmscPresets, AReplySelectsAPresetOnlyWithExactlyOneZeroByte) {
  const struct {
    Bytes payload;
    int preset;
  } cases[] = {
      {Bytes("+48790998250\0", 13), 3},   {Bytes("+48501200777\0", 13), 0},
      {Bytes("+48790998250"), kOtherOperator}, {Bytes("+48790998250\0\0", 14), kOtherOperator},
      {Bytes("+48790998251\0", 13), kOtherOperator}, {Bytes(), kOtherOperator},
      {Bytes("\0", 1), kOtherOperator},
  };
  for (const auto& c : cases) EXPECT_EQ(PresetOfSmscReply(c.payload), c.preset) << c.payload.size();
}

TEST(SmscPresets, AFileFieldSelectsAPresetOnlyByItsExactTwelveCharacters) {
  EXPECT_EQ(PresetOfSmscNumber("+48601000310"), 2);
  EXPECT_EQ(PresetOfSmscNumber("+48602951111"), 1);
  EXPECT_EQ(PresetOfSmscNumber("+48790998250 "), kOtherOperator);
  EXPECT_EQ(PresetOfSmscNumber(Bytes("+48790998250\0", 13)), kOtherOperator);
  EXPECT_EQ(PresetOfSmscNumber(""), kOtherOperator);
}

}  // namespace
}  // namespace alvo
