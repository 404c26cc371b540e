// The windows under a desktop font of 8, 10 and 11 points. A platform theme
// gives the application its font before any window exists, and may give
// single widget classes fonts of their own (menus, hints, message boxes);
// here they are given as a theme gives them.
#include <gtest/gtest.h>

#include <QApplication>

#include "desktop_font_checks.h"

namespace alvo::test {
namespace {

constexpr const char* kThemedClasses[] = {"QMenu",     "QMenuBar",  "QMenuItem", "QMessageBox", "QLabel",
                                          "QTipLabel", "QStatusBar", "QPushButton", "QCheckBox",  "QToolButton",
                                          "QComboMenuItem", "QComboLineEdit", "QTabBar", "QGroupBox"};

class DesktopFont : public ::testing::TestWithParam<int> {
 protected:
  DesktopFont() : before_(QApplication::font()) {}
  ~DesktopFont() override { QApplication::setFont(before_); }

  static void UseDesktopFont(int points) {
    QFont desktop = QApplication::font();
    desktop.setPointSize(points);
    QApplication::setFont(desktop);
    for (const char* widgetClass : kThemedClasses) QApplication::setFont(desktop, widgetClass);
  }

 private:
  QFont before_;
};

TEST_P(DesktopFont, TheWindowsFitTheirTextsAndTheScreen) {
  const int points = GetParam();
  const std::string when = std::to_string(points) + " pt desktop";
  UseDesktopFont(points);
  StartedWindows started;
  ExpectFitsAndWhole(started.main(), when);
}

TEST_P(DesktopFont, TheMainWindowHasTheSizeItHasAtEightPoints) {
  UseDesktopFont(kWindowFontPoints);
  QSize eight;
  {
    StartedWindows started;
    eight = started.main().size();
  }
  UseDesktopFont(GetParam());
  StartedWindows started;
  EXPECT_EQ(started.main().size(), eight);
}

INSTANTIATE_TEST_SUITE_P(Points, DesktopFont, ::testing::Values(8, 10, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "pt"; });

}  // namespace
}  // namespace alvo::test
