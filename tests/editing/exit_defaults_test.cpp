// The defaults that fields take when the focus leaves them, through real
// focus changes, and the ways of leaving that do not count.
#include <QMenuBar>
#include <functional>

#include "app/settings.h"
#include "config/sync_colours.h"
#include "editing_fixture.h"
#include "app/main_window_lookup.h"

namespace alvo {
namespace {

using test::Control;

class ExitDefaults : public test::EditingTest {};

TEST_F(ExitDefaults, LeavingAFieldRepairsItsText) {
  const QString code = DefaultAccessCode();
  const struct {
    const char* edit;
    const char* before;
    QString after;
    bool byTab;  // else by a click on another edit
  } cases[] = {
      {"Edit_LimitSMS", "", QStringLiteral("0"), true},
      {"Edit_LimitSMS", "0", QStringLiteral("0"), false},
      {"Edit_LimitVoice", "", QStringLiteral("0"), false},
      {"Edit_LimitVoice", "12", QStringLiteral("12"), true},
      {"Out2Czas", "", QStringLiteral("1"), true},
      {"Out2Czas", "0", QStringLiteral("1"), false},
      {"Out2Czas", "00", QStringLiteral("1"), true},
      {"Out2Czas", "07", QStringLiteral("07"), true},
      {"Out1Czas", "0", QStringLiteral("1"), false},
      {"Out3Czas", "", QStringLiteral("1"), false},
      {"Out4Czas", "00", QStringLiteral("1"), true},
      {"IleTest", "0", QStringLiteral("1"), true},
      {"IleTest", "", QStringLiteral("1"), false},
      {"IleTest", "48", QStringLiteral("48"), false},
      {"Edit_pin", "123", code, true},
      {"Edit_pin", "", code, false},
      {"Edit_pin", "1234", QStringLiteral("1234"), true},
      {"Edit_haslo", "12", code, true},
      {"Edit_haslo", "4242", QStringLiteral("4242"), false},
  };
  for (const auto& c : cases) {
    auto* edit = Control<TEdit>(main(), QString::fromLatin1(c.edit));
    ASSERT_TRUE(edit);
    // As after a block read: the value set, then the sync colour.
    edit->SetText(QString::fromLatin1(c.before));
    edit->SetColor(clSyncNumber);
    Focus(edit);
    if (c.byTab) {
      Tab();
    } else {
      Click(main().JakiStan);
    }
    ASSERT_FALSE(edit->hasFocus()) << c.edit;
    EXPECT_EQ(edit->Text(), c.after) << c.edit << " left with \"" << c.before << "\"";
    // A default is a change like any other and marks the field, but the access password carries no mark.
    const bool marked = c.after != QString::fromLatin1(c.before) && edit != main().Edit_haslo;
    EXPECT_EQ(edit->Color(), marked ? clRed : clSyncNumber) << c.edit << " left with \"" << c.before << "\"";
  }
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(ExitDefaults, ConnectAfterTwoDigitsLogsInWithTheDefaultCode) {
  Focus(main().Edit_haslo);
  EraseByKeys(main().Edit_haslo);
  Type(main().Edit_haslo, QStringLiteral("12"));
  Click(main().Button_polacz);
  EXPECT_EQ(main().Edit_haslo->Text(), DefaultAccessCode());
  ASSERT_FALSE(FramesOf(cmdLogin).empty());
  EXPECT_EQ(FramesOf(cmdLogin).front().payload, DefaultAccessCode().toStdString());
  EXPECT_EQ(link().LoggedIn, 1);
}

TEST_F(ExitDefaults, SpeedButtonsAndMenusLeaveTheFieldAsItIs) {
  const std::function<void()> ways[] = {
      [this] { Click(main().SpeedButton1); },
      [this] { main().Zapis1->trigger(); },
      [this] { Click(main().SpeedButton2); },
  };
  for (const auto& leaveWithoutFocus : ways) {
    Focus(main().Out1Czas);
    EraseByKeys(main().Out1Czas);
    leaveWithoutFocus();
    QApplication::processEvents();
    EXPECT_TRUE(main().Out1Czas->hasFocus());
    EXPECT_EQ(main().Out1Czas->Text(), QString());
  }
  Tab();
  EXPECT_EQ(main().Out1Czas->Text(), QStringLiteral("1")) << "the default comes when the field is left";
}

// The menu bar holds the keyboard focus while it is worked by keys, and
// hands it back when left: no field was left, and none was entered again.
TEST_F(ExitDefaults, TheMenuReachedByKeysLeavesTheFieldAsTypedAndMarksNothing) {
  QMenuBar* menu = main().MainMenu;
  const struct {
    const char* how;
    std::function<void()> visit;
  } ways[] = {
      {"Alt, then Alt", [&] {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
         ASSERT_TRUE(menu->hasFocus());
         QTest::keyClick(menu, Qt::Key_Alt, Qt::AltModifier);
       }},
      {"Alt, then Escape", [&] {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
         QTest::keyClick(menu, Qt::Key_Escape);
       }},
      {"a menu opened with the mouse, then Escape twice", [&] {
         QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(main().Dane1->menuAction()).center());
         QApplication::processEvents();
         QWidget* open = QApplication::activePopupWidget();
         ASSERT_TRUE(open);
         QTest::keyClick(open, Qt::Key_Escape);
         QApplication::processEvents();
         ASSERT_TRUE(menu->hasFocus());
         QTest::keyClick(menu, Qt::Key_Escape);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    Focus(main().Edit_LimitSMS);
    EraseByKeys(main().Edit_LimitSMS);
    main().Edit_LimitSMS->SetColor(clSyncNumber);
    way.visit();
    QApplication::processEvents();
    EXPECT_TRUE(main().Edit_LimitSMS->hasFocus());
    EXPECT_EQ(main().Edit_LimitSMS->Text(), QString()) << "no exit default";
    EXPECT_EQ(main().Edit_LimitSMS->Color(), clSyncNumber);

    // An option box marks itself when it takes the focus, which it did not.
    Focus(main().BoxWyslijStan);
    main().BoxWyslijStan->SetColor(clWindow);
    way.visit();
    QApplication::processEvents();
    EXPECT_TRUE(main().BoxWyslijStan->hasFocus());
    EXPECT_EQ(main().BoxWyslijStan->Color(), clWindow) << "no enter mark";
  }

  // A save chosen from the menu by keys meets the emptied field as it is.
  Focus(main().Out1Czas);
  EraseByKeys(main().Out1Czas);
  presenter.clear();
  QTest::keyClick(main().Out1Czas, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyClick(menu, Qt::Key_Down);  // "Plik" opens on "Odczyt"
  QWidget* plik = QApplication::activePopupWidget();
  ASSERT_TRUE(plik);
  QTest::keyClick(plik, Qt::Key_Down);
  QTest::keyClick(plik, Qt::Key_Return);  // "Zapis"
  QApplication::processEvents();
  EXPECT_EQ(main().Out1Czas->Text(), QString());
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "plain:Port COM niedostępny"})) << "the conversion error";
}

TEST_F(ExitDefaults, APastedNonNumberInATimeRaisesTheConversionErrorAndStays) {
  for (TEdit* time : {main().Out3Czas, main().IleTest}) {
    presenter.clear();
    Focus(time);
    EraseByKeys(time);
    SetClipboard(QStringLiteral("ab"));
    time->paste();
    Tab();
    EXPECT_EQ(time->Text(), QStringLiteral("ab")) << NameOf(time);
    EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "plain:Port COM niedostępny"})) << NameOf(time);
  }
  // The daily limits and the PIN never read their value.
  presenter.clear();
  const struct {
    TEdit* edit;
    QString pasted;
  } unread[] = {{main().Edit_LimitSMS, QStringLiteral("xy")}, {main().Edit_pin, QStringLiteral("xyzw")}};
  for (const auto& u : unread) {
    Focus(u.edit);
    EraseByKeys(u.edit);
    SetClipboard(u.pasted);
    u.edit->paste();
    Tab();
    EXPECT_EQ(u.edit->Text(), u.pasted) << NameOf(u.edit);
  }
  EXPECT_TRUE(presenter.log().empty());
}

}  // namespace
}  // namespace alvo
