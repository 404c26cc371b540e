#include "window_font.h"

#include <QApplication>

namespace alvo {

QFont WindowFont(QFont desktop) {
  desktop.setPointSize(kWindowFontPoints);
  return desktop;
}

void UseWindowFont() {
  // Without a class name Qt also drops the fonts a theme gave single widget
  // classes (QPlatformTheme::MenuFont, TipLabelFont, MessageBoxFont, ...).
  QApplication::setFont(WindowFont(QApplication::font()));
}

}  // namespace alvo
