/*
 * Builds the Qt palettes of a light and a dark desktop from tables of colours per role. FromRoles
 * gives the Active and Inactive groups the same enabled colour and the Disabled group its own, so
 * each role in the tables is set in all three groups. DesktopPalette picks one of the two tables,
 * and DesktopName gives the name that PrintTo prints for a test parameter.
 */
#include "desktop_palettes.h"

namespace alvo::test {

namespace {

// One palette role with the colour it has when enabled and the colour it has when disabled.
struct RoleColours {
  QPalette::ColorRole role;
  QColor enabled;
  QColor disabled;
};

// An opaque grey with all three channels at `level`, from 0 (black) to 255 (white).
QColor Grey(int level) { return QColor(level, level, level); }

// Later entries for the same role overwrite earlier ones, because setColor replaces the colour.
QPalette FromRoles(std::initializer_list<RoleColours> roles) {
  QPalette palette;
  for (const RoleColours& r : roles) {
    // Active and Inactive share a colour, so a window that loses focus does not change colour.
    for (auto group : {QPalette::Active, QPalette::Inactive}) palette.setColor(group, r.role, r.enabled);
    palette.setColor(QPalette::Disabled, r.role, r.disabled);
  }
  return palette;
}

}  // namespace

QPalette DesktopPalette(Desktop desktop) {
  // The one highlight colour both desktops share; the dark one also uses it for links.
  const QColor highlight(48, 140, 198);
  if (desktop == Desktop::Light) {
    return FromRoles({
        {QPalette::WindowText, Grey(0), Grey(190)},
        {QPalette::Button, Grey(239), Grey(239)},
        {QPalette::Light, Grey(255), Grey(255)},
        {QPalette::Midlight, Grey(202), Grey(202)},
        {QPalette::Dark, Grey(159), Grey(190)},
        {QPalette::Mid, Grey(184), Grey(184)},
        {QPalette::Text, Grey(0), Grey(190)},
        {QPalette::BrightText, Grey(255), Grey(255)},
        {QPalette::ButtonText, Grey(0), Grey(190)},
        {QPalette::Base, Grey(255), Grey(239)},
        {QPalette::Window, Grey(239), Grey(239)},
        {QPalette::Shadow, Grey(118), Grey(177)},
        {QPalette::Highlight, highlight, Grey(145)},
        {QPalette::HighlightedText, Grey(255), Grey(255)},
        {QPalette::Link, QColor(0, 0, 255), QColor(0, 0, 255)},
        {QPalette::LinkVisited, QColor(255, 0, 255), QColor(255, 0, 255)},
        {QPalette::AlternateBase, Grey(247), Grey(247)},
        {QPalette::NoRole, Grey(0), Grey(0)},
        {QPalette::ToolTipBase, QColor(255, 255, 220), QColor(255, 255, 220)},
        {QPalette::ToolTipText, Grey(0), Grey(0)},
        {QPalette::PlaceholderText, QColor(0, 0, 0, 128), QColor(0, 0, 0, 128)},
    });
  }
  // Any value other than Light gets the dark palette.
  return FromRoles({
      {QPalette::WindowText, Grey(240), Grey(130)},
      {QPalette::Button, Grey(50), Grey(50)},
      {QPalette::Light, Grey(75), Grey(75)},
      {QPalette::Midlight, Grey(42), Grey(42)},
      {QPalette::Dark, Grey(33), Grey(190)},
      {QPalette::Mid, Grey(38), Grey(38)},
      {QPalette::Text, Grey(240), Grey(130)},
      {QPalette::BrightText, Grey(75), Grey(75)},
      {QPalette::ButtonText, Grey(240), Grey(130)},
      {QPalette::Base, Grey(36), Grey(50)},
      {QPalette::Window, Grey(50), Grey(50)},
      {QPalette::Shadow, Grey(25), Grey(37)},
      {QPalette::Highlight, highlight, Grey(145)},
      {QPalette::HighlightedText, Grey(240), Grey(240)},
      {QPalette::Link, highlight, highlight},
      {QPalette::LinkVisited, QColor(255, 0, 255), QColor(255, 0, 255)},
      {QPalette::AlternateBase, Grey(43), Grey(43)},
      {QPalette::NoRole, Grey(0), Grey(0)},
      {QPalette::ToolTipBase, QColor(255, 255, 220), QColor(255, 255, 220)},
      {QPalette::ToolTipText, Grey(0), Grey(0)},
      {QPalette::PlaceholderText, QColor(240, 240, 240, 128), QColor(240, 240, 240, 128)},
  });
}

// Any value other than Light is named "Dark", matching the palette chosen above.
const char* DesktopName(Desktop desktop) { return desktop == Desktop::Light ? "Light" : "Dark"; }

}  // namespace alvo::test
