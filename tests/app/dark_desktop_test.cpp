// The window on a dark desktop as Debian gives it: the GTK platform theme
// with Adwaita's dark style hands the application its palette, on an X
// server of the test's own. Every text still reads.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/program.h"
#include "support/shown_texts.h"

namespace alvo {
namespace {

TEST(DarkDesktop, EveryTextOfTheWindowReadsAtStart) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run on an X server";
  ASSERT_LT(QApplication::palette().color(QPalette::Window).lightness(), 128)
      << "the desktop's palette is not dark: QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark";
  PrepareApplication();
  ProgramWindows windows;
  windows.MainWindow().Show();
  QApplication::processEvents();
  test::ExpectReadable(windows.MainWindow(), "on a dark desktop");
}

}  // namespace
}  // namespace alvo
