#pragma once
// The 32 x 32 pictures of the four toolbar buttons, drawn rather than stored
// so that they stay sharp on any screen scale.
#include <QPixmap>

namespace alvo::glyphs {

constexpr int kSize = 32;

QPixmap ReadFromController();
QPixmap WriteToController();
QPixmap OpenFile();
QPixmap SaveFile();

}  // namespace alvo::glyphs
