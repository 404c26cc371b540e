#include "colors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace alvo {

QColor ToQColor(TColor c) {
  if (IsSystemColor(c)) {
    const QPalette pal = QApplication::palette();
    switch (c) {
      case clWindow: return pal.color(QPalette::Base);
      case clBtnFace: return pal.color(QPalette::Button);
      default: return pal.color(QPalette::Window);
    }
  }
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace alvo
