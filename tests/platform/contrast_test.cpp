// The contrast ratio that the readability checks measure with, against
// known values: the ends of the scale and the pairs the window showed on a
// dark desktop before it took the light palette.
#include <gtest/gtest.h>

#include "support/contrast.h"

namespace alvo::test {
namespace {

TEST(ContrastRatio, MatchesKnownPairs) {
  constexpr Rgb black{0, 0, 0}, white{255, 255, 255}, darkText{240, 240, 240};
  const struct {
    Rgb a, b;
    double ratio;
  } cases[] = {
      {black, white, 21.0},
      {white, black, 21.0},
      {white, white, 1.0},
      {{128, 128, 128}, {128, 128, 128}, 1.0},
      {darkText, {255, 255, 153}, 1.09},  // a dark desktop's text on the numbers' colour
      {black, {255, 255, 153}, 20.02},
      {darkText, {0, 255, 0}, 1.20},  // on lime
      {black, {0, 255, 0}, 15.30},
      {darkText, {255, 0, 0}, 3.51},  // on a red mark
      {black, {255, 0, 0}, 5.25},
      {black, {50, 50, 50}, 1.63},  // black caption on a dark window
      {{128, 128, 128}, {240, 240, 240}, 3.47},
      {{0, 0, 255}, white, 8.59},
  };
  for (const auto& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.ratio;
}

}  // namespace
}  // namespace alvo::test
