#pragma once
// Colours as the window code names them: 0x00BBGGRR for plain colours, and
// system colours resolved from the palette when painted. Plain values, so the
// core's tables and renderers can name colours without the window toolkit.
#include <cstdint>

class QColor;

namespace alvo {

using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

constexpr TColor clSystemColor = 0xFF000000u;
constexpr TColor clWindow = clSystemColor | 5u;    // background of edits and lists
constexpr TColor clBtnFace = clSystemColor | 15u;  // background of windows, panels, boxes

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clSkyBlue = RGB(166, 202, 240);

inline bool IsSystemColor(TColor c) { return (c & clSystemColor) == clSystemColor; }

// The colour as painted on screen (colors.cpp, window code only); a system
// colour as the application's palette paints it enabled or disabled.
QColor ToQColor(TColor c, bool disabled = false);

}  // namespace alvo
