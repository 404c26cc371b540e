// Every text the program's windows show reads, on a light desktop and on a
// dark one: at start, during and after a read of the configuration, and with
// changed controls marked red. Measured on the windows as drawn.
#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>

#include "app/link_state_checks.h"
#include "config/progress_window.h"
#include "support/desktop_palettes.h"
#include "support/shown_texts.h"

namespace alvo {
namespace {

using test::Desktop;
using test::ExpectReadable;
using test::ShownText;

// The desktop's palette, given to the application before the program
// prepares it, as a platform theme gives it.
struct OnDesktop {
  explicit OnDesktop(Desktop desktop) {
    QApplication::setPalette(test::DesktopPalette(desktop));
    QToolTip::setPalette(test::DesktopPalette(desktop));
  }
};

class Readability : public ::testing::WithParamInterface<Desktop>, private OnDesktop, public test::LinkStateTest {
 protected:
  Readability() : OnDesktop(GetParam()) {}

  // By the control's name, or by the text of a label that has none.
  static const ShownText* Find(const std::vector<ShownText>& texts, const QString& control) {
    for (const ShownText& t : texts)
      if (t.control == control || t.control.startsWith(control + QStringLiteral(" (")) || t.text == control) return &t;
    return nullptr;
  }
  // The walk reached each kind of control.
  static void ExpectMeasured(const std::vector<ShownText>& texts, std::initializer_list<const char*> controls) {
    for (const char* control : controls)
      EXPECT_TRUE(Find(texts, QLatin1String(control))) << "not measured: " << control;
  }
  static void ExpectShownOn(const std::vector<ShownText>& texts, const char* control, const QColor& background) {
    const ShownText* t = Find(texts, QLatin1String(control));
    ASSERT_TRUE(t) << control;
    EXPECT_EQ(t->background, background) << t->Describe();
  }

  // What opens over the window: each enabled list's drop-down, each menu, a hint.
  void ExpectPopUpsReadable(const std::string& when) {
    for (QComboBox* combo : main().findChildren<QComboBox*>()) {
      if (!combo->isEnabled() || !combo->isVisibleTo(&main())) continue;
      combo->showPopup();
      QApplication::processEvents();
      ExpectReadable(*combo->view()->window(), when + ", list of " + combo->objectName().toStdString());
      combo->hidePopup();
      QApplication::processEvents();
    }
    for (QAction* title : main().MainMenu->actions()) {
      QMenu* menu = title->menu();
      if (!menu) continue;
      menu->popup(main().mapToGlobal(QPoint(20, 20)));
      QApplication::processEvents();
      ExpectReadable(*menu, when + ", menu " + menu->objectName().toStdString());
      menu->hide();
    }
    QToolTip::showText(main().Edit_haslo->mapToGlobal(QPoint(4, 4)), main().Edit_haslo->Hint(), main().Edit_haslo);
    QApplication::processEvents();
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
    ASSERT_TRUE(tip) << when << ": no hint shown";
    ExpectReadable(*tip, when + ", hint");
    QToolTip::hideText();
  }

  void LogInAndPoll() {
    LogIn();
    ASSERT_TRUE(PumpUntil([&] { return main().Icon_get->Enabled() && !main().StatusBar->PanelText().isEmpty(); }));
  }
  // Reads the whole configuration; the progress window's texts as it shows half of it.
  std::vector<ShownText> ReadConfiguration() {
    std::vector<ShownText> progress;
    QObject::connect(FormProgres->Bar, &TGauge::progressChanged, FormProgres, [&](int position) {
      if (progress.empty() && position >= 50) progress = ExpectReadable(*FormProgres, "the progress window");
    });
    main().Pobierz1->trigger();
    QObject::disconnect(FormProgres->Bar, &TGauge::progressChanged, FormProgres, nullptr);
    return progress;
  }
};

TEST_P(Readability, AtStart) {
  const auto texts = ExpectReadable(main(), "at start");
  ExpectMeasured(texts, {"Combo_Port", "Edit_haslo", "Button_polacz", "Edit_status", "Edit_logon", "GroupBox6",
                         "TabSMSVoice", "PageControl1", "TextWersja", "Edit_operator", "Edit_T1Max", "PanelIN1",
                         "MainMenu", "Telefon nr. 1", "BoxPotw"});
  ExpectShownOn(texts, "Edit_status", QColor(255, 0, 0));
  ExpectShownOn(texts, "Edit_operator", QColor(255, 255, 153));
  ExpectPopUpsReadable("at start");
  for (TForm* dialog : std::initializer_list<TForm*>{Fhaslo_nowe, Fboot, FInfo}) {
    dialog->show();
    QApplication::processEvents();
    ExpectReadable(*dialog, "the window " + dialog->windowTitle().toStdString());
    dialog->hide();
  }
}

TEST_P(Readability, DuringAndAfterAReadOfTheConfiguration) {
  LogInAndPoll();
  ExpectShownOn(ExpectReadable(main(), "logged in"), "Edit_status", QColor(0, 255, 0));
  const auto progress = ReadConfiguration();
  // The modem's state shows again with the next poll.
  ASSERT_TRUE(PumpUntil([&] { return !main().StatusBar->PanelText().isEmpty(); }));
  ExpectMeasured(progress, {"Bar", "Label_Bar"});
  const auto texts = ExpectReadable(main(), "after a read");
  ExpectMeasured(texts, {"Edit_Tel1", "Edit_IN1A", "Edit_IN1N", "Edit_T1n", "Temp1", "Udc", "StatusBar", "LabelSMS"});
  ExpectShownOn(texts, "Edit_Tel1", QColor(255, 255, 153));
}

TEST_P(Readability, WithChangedControlsMarkedRed) {
  LogInAndPoll();
  ReadConfiguration();
  QApplication::setActiveWindow(&main());
  QTest::keyClicks(main().Edit_Tel1, "1");
  // An option box is marked as it takes the focus; a list by a pick.
  main().BoxPotw->setFocus(Qt::MouseFocusReason);
  main().ComboOut1->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(main().ComboOut1, Qt::Key_Down);
  ASSERT_EQ(main().Edit_Tel1->Color(), clRed);
  ASSERT_EQ(main().BoxPotw->Color(), clRed);
  ASSERT_EQ(main().ComboOut1->Color(), clRed);
  const auto texts = ExpectReadable(main(), "marked red");
  for (const char* control : {"Edit_Tel1", "BoxPotw", "ComboOut1"}) ExpectShownOn(texts, control, QColor(255, 0, 0));
  ExpectPopUpsReadable("marked red");
}

INSTANTIATE_TEST_SUITE_P(Desktops, Readability, ::testing::Values(Desktop::Light, Desktop::Dark),
                         [](const ::testing::TestParamInfo<Desktop>& info) { return test::DesktopName(info.param); });

}  // namespace
}  // namespace alvo
