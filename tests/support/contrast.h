#pragma once
// The WCAG 2 contrast ratio of two opaque colours: from 1 (the same
// luminance) to 21 (black on white). Plain C++.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace alvo::test {

struct Rgb {
  std::uint8_t r, g, b;
};

// The relative luminance of an sRGB colour, from 0 (black) to 1 (white).
inline double RelativeLuminance(Rgb c) {
  auto linear = [](std::uint8_t channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double ContrastRatio(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least ratio at which a text reads: a value in a field, a caption.
constexpr double kFieldContrast = 4.5;
constexpr double kCaptionContrast = 3.0;

}  // namespace alvo::test
