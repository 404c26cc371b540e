// The windows under the font a GNOME desktop gives: Qt's GTK platform theme
// reads gtk-font-name from the GTK settings the build wrote for the test, on
// an X server of the test's own, as it does on a desktop at that size.
#include <gtest/gtest.h>

#include <QApplication>

#include "desktop_font_checks.h"

namespace alvo::test {
namespace {

TEST(GtkDesktopFont, TheWindowsFitTheirTextsAndTheScreen) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run on an X server";
  const int points = qEnvironmentVariableIntValue("ALVO_TEST_DESKTOP_POINTS");
  ASSERT_EQ(QApplication::font().pointSize(), points)
      << "GTK's font did not reach the program: QT_QPA_PLATFORMTHEME=gtk3, XDG_CONFIG_HOME";
  StartedWindows started;
  ExpectFitsAndWhole(started.main(), "GTK's " + std::to_string(points) + " pt");
}

}  // namespace
}  // namespace alvo::test
