/*
 * Resolves a TColor to the QColor painted on screen: system colours come from the application
 * palette, plain ones unpack from 0x00BBGGRR.
 */
#include "colors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace alvo {

QColor ToQColor(TColor c, bool disabled) {
  if (IsSystemColor(c)) {
    const QPalette pal = QApplication::palette();
    const QPalette::ColorGroup group = disabled ? QPalette::Disabled : QPalette::Active;
    switch (c) {
      case clWindow: return pal.color(group, QPalette::Base);
      case clBtnFace: return pal.color(group, QPalette::Button);
      // Any other system colour paints as the window background.
      default: return pal.color(group, QPalette::Window);
    }
  }
  // Red sits in the low byte, so clNavy unpacks to 0, 0, 128.
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace alvo
