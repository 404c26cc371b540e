// Which change fires which event, over real widgets driven by real keys,
// clicks and focus changes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"
#include "support/check_box_click.h"
#include "support/qt_printers.h"

namespace alvo {
namespace {

// A window holding one control of each kind; fired counts how often each named event ran, and the
// constructor points the listed events at counters.
struct EventsWindow : TForm {
  TEdit* edit = new TEdit(this);
  TEdit* other = new TEdit(this);
  TCheckBox* box = new TCheckBox(this);
  TCheckBox* disabledBox = new TCheckBox(this);
  TComboBox* combo = new TComboBox(this);
  TButton* button = new TButton(this);
  TSpeedButton* speed = new TSpeedButton(this);
  QMenuBar* menuBar = new QMenuBar(this);
  TMenuItem* item = nullptr;
  std::map<std::string, int> fired;

  // The controls are created as members with this window as their Qt parent, so the window deletes
  // them; the layout then places them under the menu bar.
  EventsWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    item = new TMenuItem(QStringLiteral("Odczyt"), this);
    menuBar->addMenu(QStringLiteral("Plik"))->addAction(item);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, other, box, disabledBox, combo, button, speed})
      layout->addWidget(w);
    // Disabled before anything is counted, so the cases can show that the program can still tick
    // it while a user's click does nothing.
    disabledBox->SetEnabled(false);
    combo->SetItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")});
    combo->SetItemIndex(0);
    Count(edit->OnChange, "edit.change");
    Count(edit->OnEnter, "edit.enter");
    Count(edit->OnExit, "edit.exit");
    Count(other->OnEnter, "other.enter");
    Count(other->OnExit, "other.exit");
    Count(box->OnClick, "box.click");
    Count(box->OnEnter, "box.enter");
    Count(disabledBox->OnClick, "disabled.click");
    Count(combo->OnChange, "combo.change");
    Count(combo->OnCloseUp, "combo.closeup");
    Count(button->OnClick, "button.click");
    Count(speed->OnClick, "speed.click");
    Count(item->OnClick, "menu.click");
  }
  // Replaces the event's handler with one that increments fired[name]; the name is captured by
  // value so it outlives this call.
  void Count(TNotifyEvent& event, std::string name) {
    event = [this, name](QObject*) { ++fired[name]; };
  }
};

class Events : public ::testing::Test {
 public:
  // processEvents lets the events queued by the click arrive before the counts are read.
  void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
    QApplication::processEvents();
  }

 protected:
  // Builds a fresh window for each test, shows it, activates it and focuses the edit. fired is
  // cleared last so focus events from this setup are not counted.
  void SetUp() override {
    w = std::make_unique<EventsWindow>();
    w->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Activating the window makes setFocus and the tests' later focus moves real focus changes,
    // which is what fires enter and exit.
    QApplication::setActiveWindow(w.get());
    w->edit->setFocus();
    QApplication::processEvents();
    w->fired.clear();
  }
  std::unique_ptr<EventsWindow> w;
};

struct EventCase {
  const char* name;
  std::function<void(Events&, EventsWindow&)> act;
  std::map<std::string, int> expected;  // every other event must not fire
};

class EventRules : public Events, public ::testing::WithParamInterface<EventCase> {};

// Runs the action, lets queued events arrive, then compares the whole map, so one extra or missing
// event anywhere fails the case.
TEST_P(EventRules, FireExactlyTheExpectedEvents) {
  GetParam().act(*this, *w);
  QApplication::processEvents();
  EXPECT_EQ(w->fired, GetParam().expected);
}

// Each case lists the events it must fire and how often. Controls that take focus add one
// edit.exit, while those that take none leave the edit's events untouched.
const EventCase kCases[] = {
    {"TypingOneCharacter", [](Events&, EventsWindow& w) { QTest::keyClick(w.edit, Qt::Key_5); },
     {{"edit.change", 1}}},
    {"TypingAndDeleting",
     [](Events&, EventsWindow& w) {
       // Both the typed character and its deletion change the text, so change fires twice.
       QTest::keyClick(w.edit, Qt::Key_A);
       QTest::keyClick(w.edit, Qt::Key_Backspace);
     },
     {{"edit.change", 2}}},
    {"ProgramSetsAnotherText", [](Events&, EventsWindow& w) { w.edit->SetText(QStringLiteral("abc")); },
     {{"edit.change", 1}}},
    {"ProgramSetsTheSameText",
     [](Events&, EventsWindow& w) {
       // The first SetText really changes the text; its count is cleared so only the repeat, which
       // changes nothing, is measured.
       w.edit->SetText(QStringLiteral("abc"));
       w.fired.clear();
       w.edit->SetText(QStringLiteral("abc"));
     },
     {}},
    {"UserTicksBox", [](Events&, EventsWindow& w) { test::ClickCheckBox(w.box); }, {{"edit.exit", 1}, {"box.enter", 1}, {"box.click", 1}}},
    {"SpaceBarTogglesFocusedBox",
     [](Events&, EventsWindow& w) {
       // Focus is moved and its events cleared first, so only the click from the space bar
       // remains.
       w.box->setFocus();
       QApplication::processEvents();
       w.fired.clear();
       QTest::keyClick(w.box, Qt::Key_Space);
     },
     {{"box.click", 1}}},
    {"ProgramTicksBox", [](Events&, EventsWindow& w) { w.box->SetChecked(true); }, {{"box.click", 1}}},
    {"ProgramSetsTheSameState", [](Events&, EventsWindow& w) { w.box->SetChecked(false); }, {}},
    {"ProgramTicksDisabledBox", [](Events&, EventsWindow& w) { w.disabledBox->SetChecked(true); },
     {{"disabled.click", 1}}},
    {"UserCannotClickDisabledBox", [](Events&, EventsWindow& w) { test::ClickCheckBox(w.disabledBox); }, {}},
    {"ProgramSetsItemIndex",
     [](Events&, EventsWindow& w) {
       // Neither a valid index nor -1 fires combo.change when the program sets it.
       w.combo->SetItemIndex(2);
       w.combo->SetItemIndex(-1);
     },
     {}},
    {"TypingIntoList",
     [](Events&, EventsWindow& w) {
       // The focus events are cleared so only the change from the typed character remains.
       w.combo->setFocus();
       QApplication::processEvents();
       w.fired.clear();
       QTest::keyClick(w.combo->lineEdit(), Qt::Key_X);
     },
     {{"combo.change", 1}}},
    {"PickingFromList",
     [](Events&, EventsWindow& w) {
       // Opens the list and clicks its third row. The short waits let the popup show and close,
       // which gives one change and one close-up.
       w.combo->showPopup();
       QAbstractItemView* view = w.combo->view();
       QTest::qWait(20);
       QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
       QTest::qWait(20);
     },
     {{"combo.change", 1}, {"combo.closeup", 1}}},
    {"TabMovesFocus", [](Events&, EventsWindow& w) { QTest::keyClick(w.edit, Qt::Key_Tab); },
     {{"edit.exit", 1}, {"other.enter", 1}}},
    {"ButtonTakesFocus", [](Events& t, EventsWindow& w) { t.Click(w.button); }, {{"edit.exit", 1}, {"button.click", 1}}},
    {"SpeedButtonTakesNoFocus", [](Events& t, EventsWindow& w) { t.Click(w.speed); }, {{"speed.click", 1}}},
    {"MenuTakesNoFocus", [](Events&, EventsWindow& w) { w.item->trigger(); }, {{"menu.click", 1}}},
    // Worked by keys, the menu bar holds the keyboard focus meanwhile; to the
    // window's controls the focus never left the edit.
    {"AltToTheMenuAndBack",
     [](Events&, EventsWindow& w) {
       // Alt moves the keys to the menu bar, Alt on the bar leaves it, Alt on the edit re-enters
       // it and Escape closes it; through all of this the edit reports no exit or enter.
       QTest::keyClick(w.edit, Qt::Key_Alt, Qt::AltModifier);
       ASSERT_TRUE(w.menuBar->hasFocus());
       QTest::keyClick(w.menuBar, Qt::Key_Alt, Qt::AltModifier);
       QTest::keyClick(w.edit, Qt::Key_Alt, Qt::AltModifier);
       QTest::keyClick(w.menuBar, Qt::Key_Escape);
       ASSERT_TRUE(w.edit->hasFocus());
     },
     {}},
    {"MenuOpenedByTheMouseLeftByEscape",
     [](Events&, EventsWindow& w) {
       // Clicking "Plik" opens its menu; the first Escape closes the popup and the second leaves
       // the bar, handing focus back to the edit with no events.
       QAction* plik = w.menuBar->actions().constFirst();
       QTest::mouseClick(w.menuBar, Qt::LeftButton, {}, w.menuBar->actionGeometry(plik).center());
       QWidget* menu = QApplication::activePopupWidget();
       ASSERT_TRUE(menu);
       QTest::keyClick(menu, Qt::Key_Escape);
       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
       ASSERT_TRUE(w.edit->hasFocus());
     },
     {}},
    {"MenuItemChosenByKeys",
     [](Events&, EventsWindow& w) {
       // Alt and Down open the menu by keys and Return picks "Odczyt"; focus comes back to the
       // edit with only the menu click counted.
       QTest::keyClick(w.edit, Qt::Key_Alt, Qt::AltModifier);
       QTest::keyClick(w.menuBar, Qt::Key_Down);
       QWidget* menu = QApplication::activePopupWidget();
       ASSERT_TRUE(menu);
       QTest::keyClick(menu, Qt::Key_Return);
       ASSERT_TRUE(w.edit->hasFocus());
     },
     {{"menu.click", 1}}},
    {"ClickOnAControlWhileTheMenuHasTheKeys",
     [](Events& t, EventsWindow& w) {
       // While the bar holds the keys, a mouse click on the other edit still counts as one exit
       // from the edit and one enter into the other.
       QTest::keyClick(w.edit, Qt::Key_Alt, Qt::AltModifier);
       t.Click(w.other);
     },
     {{"edit.exit", 1}, {"other.enter", 1}}},
    {"EnterClicksTheFocusedButton",
     [](Events&, EventsWindow& w) {
       // Return, keypad Enter and Space on the focused button click once each, and the press,
       // auto-repeated press and release add one more, for four. Giving the button focus costs the
       // edit one exit.
       QTest::keyClick(w.edit, Qt::Key_Return);  // the window has no default button
       w.button->setFocus();
       QTest::keyClick(w.button, Qt::Key_Return);
       QTest::keyClick(w.button, Qt::Key_Enter, Qt::KeypadModifier);
       QTest::keyClick(w.button, Qt::Key_Space);
       // A held Enter clicks once.
       QTest::sendKeyEvent(QTest::Press, w.button, Qt::Key_Return, QString(), Qt::NoModifier);
       // The last argument marks this press as an auto-repeat.
       QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
       QApplication::sendEvent(w.button, &repeat);
       QTest::sendKeyEvent(QTest::Release, w.button, Qt::Key_Return, QString(), Qt::NoModifier);
     },
     {{"edit.exit", 1}, {"button.click", 4}}},
    {"AnotherWindowTakesFocus",
     [](Events&, EventsWindow&) {
       // The second window is local, so it is destroyed when the action ends; its activation fires
       // no exit on the first window's edit.
       TForm otherWindow;
       TEdit* field = new TEdit(&otherWindow);
       otherWindow.Show();
       QApplication::setActiveWindow(&otherWindow);
       field->setFocus();
       QApplication::processEvents();
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Table, EventRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Clearing the key in OnKeyPress drops it, so of "a1b2" only a and b reach the text and change
// fires twice.
TEST_F(Events, KeyPressCanDropACharacter) {
  w->edit->OnKeyPress = [](QObject*, QChar& key) {
    if (key.isDigit()) key = QChar();
  };
  QTest::keyClicks(w->edit, QStringLiteral("a1b2"));
  EXPECT_EQ(w->edit->Text(), QStringLiteral("ab"));
  EXPECT_EQ(w->fired["edit.change"], 2);
}

// OnKeyPress also receives control characters: Backspace arrives as 8, Return as 13 and Ctrl+V as
// 22.
TEST_F(Events, KeyPressSeesControlCharacters) {
  QString seen;
  w->edit->OnKeyPress = [&](QObject*, QChar& key) {
    seen += QString::number(key.unicode()) + u' ';
    if (key.unicode() == 22) key = QChar();  // Ctrl+V
  };
  QTest::keyClick(w->edit, Qt::Key_Backspace);
  QTest::keyClick(w->edit, Qt::Key_Return);
  QTest::keyClick(w->edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(seen, QStringLiteral("8 13 22 "));
}

// SetMaxLength(4) stops typing at four characters but not a longer text set by the program. Such a
// text then refuses more typed characters yet can still be shortened.
TEST_F(Events, MaximumLengthBoundsTypingOnly) {
  w->edit->SetMaxLength(4);
  QTest::keyClicks(w->edit, QStringLiteral("123456"));
  EXPECT_EQ(w->edit->Text(), QStringLiteral("1234"));
  const QString longer = QStringLiteral("set by the program, longer than four");
  w->edit->SetText(longer);
  EXPECT_EQ(w->edit->Text(), longer);
  QTest::keyClick(w->edit, Qt::Key_X);
  EXPECT_EQ(w->edit->Text(), longer) << "a longer text takes no more characters";
  QTest::keyClick(w->edit, Qt::Key_Backspace);
  EXPECT_EQ(w->edit->Text(), longer.chopped(1)) << "but it may shrink";
}

// An index past the three items yields -1 and an empty text, and a text that matches no item also
// leaves -1; none of this fires an event.
TEST_F(Events, IndexOutsideTheItemsChoosesNone) {
  w->combo->SetItemIndex(9);
  EXPECT_EQ(w->combo->ItemIndex(), -1);
  EXPECT_EQ(w->combo->Text(), QString());
  w->combo->SetText(QStringLiteral("Brak"));
  EXPECT_EQ(w->combo->ItemIndex(), -1);
  EXPECT_EQ(w->combo->Text(), QStringLiteral("Brak"));
  EXPECT_TRUE(w->fired.empty());
}

// Ctrl+A selects the field so the typed "COM3" replaces it and matches item 2; one more character
// leaves no match and gives -1.
TEST_F(Events, TypingAnItemsTextChoosesIt) {
  w->combo->setFocus();
  QTest::keyClick(w->combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(w->combo->lineEdit(), QStringLiteral("COM3"));
  EXPECT_EQ(w->combo->ItemIndex(), 2);
  QTest::keyClick(w->combo->lineEdit(), Qt::Key_X);
  EXPECT_EQ(w->combo->ItemIndex(), -1);
}

// A text equal to an item, set while no item is chosen, is not turned into a choice by Return or
// by leaving with Tab, and it fires no change.
TEST_F(Events, LeavingAListOrPressingReturnChoosesNothing) {
  w->combo->SetItemIndex(-1);
  w->combo->SetText(QStringLiteral("COM2"));
  w->combo->setFocus();
  QApplication::processEvents();
  QTest::keyClick(w->combo->lineEdit(), Qt::Key_Return);
  QTest::keyClick(w->combo->lineEdit(), Qt::Key_Tab);
  EXPECT_FALSE(w->combo->hasFocus());
  EXPECT_EQ(w->combo->ItemIndex(), -1);
  EXPECT_EQ(w->combo->Text(), QStringLiteral("COM2"));
  EXPECT_EQ(w->fired.count("combo.change"), 0u);
}

// Delete at the start removes the "a" without passing through OnKeyPress, even though the key
// event carries the DEL character as its text.
TEST_F(Events, DeleteTypesNoCharacter) {
  std::vector<int> seen;
  w->edit->OnKeyPress = [&](QObject*, QChar& key) { seen.push_back(key.unicode()); };
  w->edit->SetText(QStringLiteral("ab"));
  QTest::keyClick(w->edit, Qt::Key_Home);
  // X11 gives the key the text DEL.
  QTest::sendKeyEvent(QTest::Click, w->edit, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(w->edit->Text(), QStringLiteral("b"));
}

// An edit defaults to clWindow and a box to clBtnFace. A set colour is stored and shows in the
// palette role each control fills with, Base for the edit and Window for the box, and this holds
// for a read-only edit too.
TEST_F(Events, ColoursAreProperties) {
  EXPECT_EQ(w->edit->Color(), clWindow);
  EXPECT_EQ(w->box->Color(), clBtnFace);
  w->edit->SetReadOnly(true);
  w->edit->SetColor(clRed);
  w->box->SetColor(RGB(204, 255, 153));
  EXPECT_EQ(w->edit->Color(), clRed);
  EXPECT_EQ(w->edit->palette().color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(w->box->palette().color(QPalette::Window), QColor(204, 255, 153));
}

}  // namespace
}  // namespace alvo
