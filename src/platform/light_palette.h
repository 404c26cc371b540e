#pragma once
// The light desktop palette the window's colours were chosen for. The program
// runs on it whatever the desktop's palette: the pale field colours, the red
// marks and the lamps all carry dark text, and a dark desktop's light text
// would vanish on them.
#include <QPalette>

namespace alvo {

// Every colour role of every group set, so no role falls back to the desktop's.
QPalette LightPalette();

// The application's palette, its tool tips' included; before any window exists.
void UseLightPalette();

}  // namespace alvo
