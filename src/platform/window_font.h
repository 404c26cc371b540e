#pragma once
// The font every window of the program is laid out in: the desktop's own
// family at 8 points, whatever size the desktop chose. The windows were
// drawn for that size; at a desktop's 10 or 11 points the main window grows
// past a laptop's screen and the fixed dialogs cut their texts.
#include <QFont>

namespace alvo {

constexpr int kWindowFontPoints = 8;

// `desktop` at the windows' size, its family, weight and style kept.
QFont WindowFont(QFont desktop);

// The application's font, for every widget class alike: menus, hints and
// message boxes lose the sizes a platform theme gave them. Before any
// window exists.
void UseWindowFont();

}  // namespace alvo
