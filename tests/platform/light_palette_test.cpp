// The light palette the program runs on, whatever the desktop's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QToolTip>

#include "platform/light_palette.h"
#include "support/contrast.h"
#include "support/desktop_palettes.h"

namespace alvo {
namespace {

using test::ContrastRatio;

// Keeps the 0–255 channels and drops alpha, in the form ContrastRatio takes.
test::Rgb RgbOf(const QColor& c) {
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue())};
}

// The three groups a palette keeps, for focused, unfocused and disabled widgets.
constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

TEST(LightPalette, SetsEveryRoleOfEveryGroup) {
  // A role left unset would be taken from the desktop's palette.
  const QPalette palette = LightPalette();
  // Role indexes run from 0 to NColorRoles − 1, so every role is visited.
  for (auto group : kGroups)
    for (int role = 0; role < QPalette::NColorRoles; ++role)
      EXPECT_TRUE(palette.isBrushSet(group, QPalette::ColorRole(role))) << group << " " << role;
}

TEST(LightPalette, TextsReadAndDisabledOnesAreGreyedButLegible) {
  const QPalette p = LightPalette();
  // Each text role with the background it is drawn on, and whether a disabled control should grey
  // it.
  const struct {
    QPalette::ColorRole text, background;
    bool greysWhenDisabled;
  } pairs[] = {
      {QPalette::WindowText, QPalette::Window, true},
      {QPalette::Text, QPalette::Base, true},
      {QPalette::ButtonText, QPalette::Button, true},
      {QPalette::HighlightedText, QPalette::Highlight, false},
      {QPalette::ToolTipText, QPalette::ToolTipBase, false},
  };
  for (const auto& pair : pairs) {
    // At least 4.5:1 wherever the control is enabled, focused or not.
    for (auto group : {QPalette::Active, QPalette::Inactive})
      EXPECT_GE(ContrastRatio(RgbOf(p.color(group, pair.text)), RgbOf(p.color(group, pair.background))), 4.5)
          << group << " " << pair.text;
    // Selected text and tooltips are not greyed, so only their enabled contrast is checked.
    if (!pair.greysWhenDisabled) continue;
    const double enabled = ContrastRatio(RgbOf(p.color(QPalette::Active, pair.text)),
                                         RgbOf(p.color(QPalette::Active, pair.background)));
    const double disabled = ContrastRatio(RgbOf(p.color(QPalette::Disabled, pair.text)),
                                          RgbOf(p.color(QPalette::Disabled, pair.background)));
    // For example, an enabled ratio of 12 allows a disabled ratio from 3 up to, but not including,
    // 6.
    EXPECT_LT(disabled, enabled / 2) << "greyed: " << pair.text;
    EXPECT_GE(disabled, 3.0) << "legible: " << pair.text;
  }
  // A selection and a focus frame (drawn in the selection's colour) stand out from a field.
  EXPECT_GE(ContrastRatio(RgbOf(p.color(QPalette::Highlight)), RgbOf(p.color(QPalette::Base))), 3.0);
}

TEST(LightPalette, TakesThePlaceOfADarkDesktopsPaletteToolTipsIncluded) {
  // Both palettes are saved and restored at the end, so later tests see the palettes they started
  // with.
  const QPalette before = QApplication::palette();
  const QPalette tipsBefore = QToolTip::palette();
  QApplication::setPalette(test::DesktopPalette(test::Desktop::Dark));
  // Tooltips keep a palette of their own, so a dark desktop is imitated in both places.
  QToolTip::setPalette(test::DesktopPalette(test::Desktop::Dark));
  UseLightPalette();
  const QPalette light = LightPalette();
  // Both the application's palette and the tooltips' must now match the light palette colour for
  // colour.
  for (const QPalette& used : {QApplication::palette(), QToolTip::palette()})
    for (auto group : kGroups)
      for (int role = 0; role < QPalette::NColorRoles; ++role)
        EXPECT_EQ(used.color(group, QPalette::ColorRole(role)), light.color(group, QPalette::ColorRole(role)))
            << group << " " << role;
  QApplication::setPalette(before);
  QToolTip::setPalette(tipsBefore);
}

}  // namespace
}  // namespace alvo
