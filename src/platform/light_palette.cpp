#include "light_palette.h"

#include <QApplication>
#include <QToolTip>

namespace alvo {

namespace {

// A light desktop's system colours, as the VCL painted with them: enabled
// (active and inactive alike) and disabled.
struct RoleColours {
  QPalette::ColorRole role;
  QRgb enabled;
  QRgb disabled;
};

constexpr QRgb kButtonFace = 0xF0F0F0;
constexpr QRgb kWindowBackground = 0xFFFFFF;
constexpr QRgb kWindowText = 0x000000;
constexpr QRgb kGrayText = 0x6D6D6D;
// The classic selection navy: white text on it still reads where the style
// lightens it (menus, drop-down lists), as the lighter blues do not.
constexpr QRgb kHighlight = 0x0A246A;
constexpr QRgb kHotLight = 0x0066CC;

constexpr RoleColours kLightRoles[] = {
    {QPalette::Window, kButtonFace, kButtonFace},
    {QPalette::WindowText, kWindowText, kGrayText},
    // A disabled box or edit is filled with the button face, so it looks disabled.
    {QPalette::Base, kWindowBackground, kButtonFace},
    {QPalette::AlternateBase, 0xF7F7F7, 0xF7F7F7},
    {QPalette::Text, kWindowText, kGrayText},
    {QPalette::PlaceholderText, kGrayText, kGrayText},
    {QPalette::Button, kButtonFace, kButtonFace},
    {QPalette::ButtonText, kWindowText, kGrayText},
    {QPalette::BrightText, 0xFFFFFF, 0xFFFFFF},
    {QPalette::Light, 0xFFFFFF, 0xFFFFFF},     // button highlight
    {QPalette::Midlight, 0xE3E3E3, 0xE3E3E3},  // 3-D light
    {QPalette::Mid, 0xC8C8C8, 0xC8C8C8},       // between the face and its shadow
    {QPalette::Dark, 0xA0A0A0, 0xA0A0A0},      // button shadow
    {QPalette::Shadow, 0x696969, 0x696969},    // 3-D dark shadow
    {QPalette::Highlight, kHighlight, 0xA0A0A0},
    {QPalette::HighlightedText, 0xFFFFFF, 0xFFFFFF},
    {QPalette::Link, kHotLight, kHotLight},
    {QPalette::LinkVisited, kHotLight, kHotLight},
    {QPalette::ToolTipBase, 0xFFFFE1, 0xFFFFE1},  // info background
    {QPalette::ToolTipText, kWindowText, kWindowText},
    {QPalette::NoRole, kWindowText, kWindowText},
};

}  // namespace

QPalette LightPalette() {
  QPalette palette;
  for (const RoleColours& r : kLightRoles) {
    for (auto group : {QPalette::Active, QPalette::Inactive}) palette.setColor(group, r.role, QColor(r.enabled));
    palette.setColor(QPalette::Disabled, r.role, QColor(r.disabled));
  }
  return palette;
}

void UseLightPalette() {
  const QPalette palette = LightPalette();
  QApplication::setPalette(palette);
  QToolTip::setPalette(palette);
}

}  // namespace alvo
