#pragma once
// The palettes two desktops give a Qt program on Debian 12, as measured with
// Qt 6.4: the default light one, and the dark one that qt6-gtk-platformtheme
// gives with QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark (the palette a
// dark Plasma or GNOME theme gives is alike). Every role of every group set.
#include <QPalette>
#include <ostream>

namespace alvo::test {

enum class Desktop { Light, Dark };

QPalette DesktopPalette(Desktop desktop);
const char* DesktopName(Desktop desktop);
inline void PrintTo(Desktop desktop, std::ostream* out) { *out << DesktopName(desktop); }

}  // namespace alvo::test
