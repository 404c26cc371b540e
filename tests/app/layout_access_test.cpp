// What a user meets: labels that name their controls, names a screen reader
// can speak, maximum lengths that bound typing but not the program, and a
// window that fits a 1366 x 768 screen.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <map>
#include <set>

#include "main_window_lookup.h"

namespace alvo::test {
namespace {

using Names = std::set<QString>;

// These four labels have no buddy of their own; TextWersja is itself the control that the
// "Firmware versja:" caption names.
bool IsDisplayLabel(const TMain& w, const TLabel* label) {
  return label == w.TextWersja || label == w.LabelSMS || label == w.LabelVoice || label == w.LabelZd;
}

// Returns what a screen reader would speak for the widget, or an empty string when Qt gives it no
// accessible interface.
QString SpokenName(QWidget* control) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
  if (!a) return QString();
  // On Linux Qt gives a list its current text as name and leaves the naming
  // to the labelled-by relation; a screen reader follows that relation.
  if (qobject_cast<QComboBox*>(control)) {
    if (!control->accessibleName().isEmpty()) return control->accessibleName();
    // relations yields pairs of interface and relation type; the first labelling interface's name
    // stands in for the list's own.
    const auto labels = a->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
  }
  return a->text(QAccessible::Name);
}

// Types each character as a key press; QTest's own keyClicks takes ASCII only.
void Type(QWidget* w, const QString& text) {
  // ASCII goes through keyClick, which synthesises a key code; any other character is sent with
  // Key_unknown and itself as the event text, which a line edit inserts as typed, so "ł" arrives
  // as "ł".
  for (const QChar ch : text) {
    if (ch.unicode() < 128) {
      QTest::keyClick(w, ch.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }
}

// Every static label by its caption, with the controls that labels of that
// caption name (a caption such as "Zal" stands once in each output's box).
std::map<QString, Names> ExpectedBuddies() {
  // Keys are captions, and each set holds the object names that all labels of that caption must
  // name together; the loops below add the numbered rows and columns.
  std::map<QString, Names> m = {
      {"PORT :", {"Combo_Port"}},
      {"HASŁO", {"Edit_haslo"}},
      {"Firmware versja:", {"TextWersja"}},
      {"Operator GSM", {"Combo_operator"}},
      {"Centrum SMS", {"Edit_operator"}},
      {"PIN", {"Edit_pin"}},
      {"Limit SMS:", {"Edit_LimitSMS"}},
      {"Limit Voice:", {"Edit_LimitVoice"}},
      {"Wyślij stan po starcie", {"BoxWyslijStan"}},
      {"tryb mini CA", {"BoxCA"}},
      {"Out1 - sygnalizator", {"BoxOut1sygn"}},
      {"Wejście Załączone", {"Edit_IN1A"}},
      {"Wejście Wyłączone", {"Edit_IN1N"}},
      {"DC", {"Edit_DCa", "BoxDCT1", "BoxDCS1", "Udc", "DCsend"}},
      {"EX", {"Edit_ACa", "BoxACT1", "BoxACS1", "Uac", "ACsend"}},
      {"T1", {"BoxT1T1", "BoxT1S1", "Temp1", "T1send"}},
      {"T2", {"BoxT2T1", "BoxT2S1", "Temp2", "T2send"}},
      {"T3", {"BoxT3T1", "BoxT3S1", "Temp3", "T3send"}},
      {"Wil.", {"BoxWT1", "BoxWS1", "Wilg"}},
      {"Wil", {"Wilgsend"}},
      {"Zal", {"Edit_Out1zal", "Edit_Out2zal", "Edit_OUT3Zal", "Edit_OUT4Zal"}},
      {"Wyl", {"Edit_Out1wyl", "Edit_Out2wyl", "Edit_Out3Wyl", "Edit_Out4Wyl"}},
      {"Temp. steruje", {"ComboOut1", "ComboOut2", "ComboOut3", "ComboOut4"}},
      {"NC", {"BoxOut1NC", "BoxOut2NC", "BoxOut3NC", "BoxOut4NC"}},
      {"M/B", {"BoxOut1Mono", "BoxOut2Mono", "BoxOut3Mono", "BoxOut4Mono"}},
      {"T [s]", {"Out1Czas", "Out2Czas", "Out3Czas", "Out4Czas"}},
      {"Automatyczny SMS na telefon nr.1", {"BoxAutoTest"}},
      {"H", {"IleTest"}},
      {"Wysoka", {"Edit_T1a", "Edit_T2a", "Edit_T3a", "Edit_Wa"}},
      {"Norma", {"Edit_T1ok", "Edit_T2ok", "Edit_T3ok", "Edit_Wok"}},
      {"Niska", {"Edit_T1n", "Edit_T2n", "Edit_T3n", "Edit_Wn"}},
      {"MAX", {"Edit_T1Max", "Edit_T2Max", "Edit_T3Max", "Edit_WMax"}},
      {"MIN", {"Edit_T1Min", "Edit_T2Min", "Edit_T3Min", "Edit_WMin"}},
      {"Korekta", {"Edit_T1Korekta", "Edit_T2Korekta", "Edit_T3Korekta"}},
      {"Zapytanie o stan:", {"JakiStan"}},
      {"Wyślij odpowiedź:", {"T1send"}},
      {"Syg. GSM:", {"BarRSSI"}},
  };
  // Each input row's caption names its message edit and its first SMS and voice boxes: n = 3 gives
  // Edit_IN3A, BoxIN3T1 and BoxIN3S1.
  for (int n = 1; n <= 5; ++n)
    m[QStringLiteral("IN%1").arg(n)] = {QStringLiteral("Edit_IN%1A").arg(n), QStringLiteral("BoxIN%1T1").arg(n),
                                        QStringLiteral("BoxIN%1S1").arg(n)};
  for (int n = 1; n <= 8; ++n) {
    m[QStringLiteral("Telefon nr. %1").arg(n)] = {QStringLiteral("Edit_Tel%1").arg(n)};
    // Column headings 1 to 8 are checked through the IN1 row: "4" names BoxIN1T4 and BoxIN1S4.
    m[QString::number(n)] = {QStringLiteral("BoxIN1T%1").arg(n), QStringLiteral("BoxIN1S%1").arg(n)};
  }
  return m;
}

TEST(MainWindowAccess, EveryStaticLabelNamesItsControl) {
  TMain window;
  std::map<QString, Names> found;
  for (QLabel* any : window.findChildren<QLabel*>()) {
    auto* label = dynamic_cast<TLabel*>(any);
    // Only TLabel captions are checked; plain QLabels and the display labels are passed over.
    if (!label || IsDisplayLabel(window, label)) continue;
    const QString caption = label->Caption();
    SCOPED_TRACE(caption.toStdString());
    ASSERT_TRUE(label->buddy()) << "a label without its control";
    // found is keyed by caption, so this catches two labels of one caption on one control;
    // Edit_IN1A, named by "IN1" and by "Wejście Załączone", counts once under each.
    EXPECT_TRUE(found[caption].insert(label->buddy()->objectName()).second) << "two labels name one control";
    // The buddy must live in this window, not in a dialog or another top-level widget.
    EXPECT_EQ(label->buddy()->window(), &window);
  }
  const auto expected = ExpectedBuddies();
  // The check runs both ways: each expected caption must match exactly, and the loop after it
  // refuses any caption not listed. found[caption] adds an empty set for a missing caption, which
  // the second loop accepts because that caption is expected.
  for (const auto& [caption, buddies] : expected) {
    SCOPED_TRACE(caption.toStdString());
    EXPECT_EQ(found[caption], buddies);
  }
  for (const auto& [caption, buddies] : found)
    EXPECT_TRUE(expected.count(caption)) << "unexpected label " << caption.toStdString();
}

TEST(MainWindowAccess, CaptionlessControlsHaveNamesBuiltFromTheirHeadings) {
  const struct {
    const char* control;
    const char* name;
  } cases[] = {
      {"Edit_status", "Stan połączenia"},
      {"Edit_logon", "Stan logowania"},
      {"Icon_get", "Odczytaj konfiguracje z ORDA"},
      {"Icon_put", "Zapisz konfiguracje do ORDA"},
      {"SpeedButton2", "Otwórz konfiguracje z pliku"},
      {"SpeedButton1", "Zapisz konfiguracje do pliku"},
      {"BoxIN1T1", "IN1 SMS 1"},
      {"BoxWS8", "Wil. Voice 8"},
      {"BoxACT3", "EX SMS 3"},
      {"Temp1", "T1"},
      {"Wilg", "Wil."},
      {"Uac", "EX"},
      {"T1send", "Wyślij odpowiedź T1"},
      {"Wilgsend", "Wyślij odpowiedź Wil"},
      {"ACsend", "Wyślij odpowiedź EX"},
      {"Edit_T1Max", "Temp.1 MAX"},
      {"SpinButton1", "Temp.1 MAX zmiana"},
      {"Edit_T3Korekta", "Temp.3 Korekta"},
      {"SpinButton9", "Temp.3 Korekta zmiana"},
      {"Edit_WMin", "Wilgotność MIN"},
      {"SpinButton13", "Wilgotność MIN zmiana"},
      {"Edit_DCnap", "DC limit"},
      {"SpinButton8", "DC limit zmiana"},
      {"Edit_ACnap", "EX limit"},
      {"SpinButton7", "EX limit zmiana"},
      {"Edit_IN3A", "IN3 Wejście Załączone"},
      {"Edit_DCn", "DC Wejście Wyłączone"},
      {"Edit_T2ok", "Temp.2 Norma"},
      {"Edit_OUT3Zal", "OUT3 Zal"},
      {"BoxOut4Mono", "OUT4 M/B"},
      {"ComboOut2", "OUT2 Temp. steruje"},
      {"BoxCA", "tryb mini CA"},
      {"BoxAutoTest", "Automatyczny SMS na telefon nr.1"},
      {"BarRSSI", "Syg. GSM"},
      {"Edit_Tel5", "Telefon nr. 5"},  // through its label
      {"Edit_pin", "PIN"},
  };
  TMain window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    // Control looks the widget up by object name; when it gives null, this case makes no
    // comparison here.
    QWidget* control = Control<QWidget>(window, QString::fromLatin1(c.control));
    if (control) {
      EXPECT_EQ(SpokenName(control), QString::fromUtf8(c.name));
    }
  }
}

TEST(MainWindowAccess, EveryInputControlCanBeFoundByItsName) {
  TMain window;
  std::set<QString> spoken;
  int inputs = 0;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // Qt's own parts: a list's edit field, a tab bar's scroll buttons, the menu's overflow button.
    QWidget* parent = w->parentWidget();
    if (qobject_cast<QComboBox*>(parent) || qobject_cast<QTabBar*>(parent) || qobject_cast<QMenuBar*>(parent)) continue;
    // An input is any line edit, list or Qt button class, plus the program's spin buttons and
    // gauges.
    const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                       qobject_cast<QAbstractButton*>(w) || dynamic_cast<TSpinButton*>(w) || dynamic_cast<TGauge*>(w);
    if (!input) continue;
    ++inputs;
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_FALSE(w->objectName().isEmpty()) << "an input control the program cannot find by name";
    const QString name = SpokenName(w);
    EXPECT_FALSE(name.isEmpty());
    // Qt falls back on the group's title; that would not tell the controls apart.
    if (auto* group = qobject_cast<QGroupBox*>(w->parentWidget())) {
      EXPECT_NE(name, group->title());
    }
    // Within one tab or group no two controls sound alike.
    EXPECT_TRUE(spoken.insert(w->parentWidget()->objectName() + QLatin1Char('/') + name).second) << name.toStdString();
  }
  // The walk must find more inputs than the 176 notification-matrix boxes on their own.
  EXPECT_GT(inputs, 176);
}

TEST(MainWindowAccess, TypingStopsAtTheMaximumLength) {
  const struct {
    const char* edit;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"Edit_pin", "123456", "1234"},
      {"Edit_haslo", "98765", "9876"},
      {"Edit_Tel1", "+4860012345678901", "+486001234567"},
      {"Edit_IN1A", "Alarm na wejściu pierwszym, włamanie!", "Alarm na wejściu pierwszym, wł"},
      {"Edit_DCn", "Zasilanie DC powróciło", "Zasilanie DC po"},
      {"Edit_LimitSMS", "123", "12"},
      {"Out2Czas", "999", "99"},
      {"Edit_Out1zal", "ZAL11", "ZAL1"},
      {"JakiStan", "STANY", "STAN"},
      {"Udc", "12,5V", "12,5V"},  // unlimited, and editable
  };
  // Each case clears the edit first so the limit is measured from empty, and the shown text fixes
  // the limit: six digits into Edit_pin leave four. Letters such as "ś" travel through Type's
  // key-event path.
  TMain window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    TEdit* edit = Control<TEdit>(window, QString::fromLatin1(c.edit));
    if (!edit) continue;
    edit->SetText(QString());
    Type(edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit->Text(), QString::fromUtf8(c.shown));
  }
}

TEST(MainWindowAccess, AFullEditStillTakesAReplacementForItsSelection) {
  TMain window;
  // Edit_pin is at its limit of four here, so the typed "1" gets in only because it replaces the
  // whole selection.
  window.Edit_pin->SetText(QStringLiteral("5927"));
  window.Edit_pin->selectAll();
  Type(window.Edit_pin, QStringLiteral("1"));
  EXPECT_EQ(window.Edit_pin->Text(), "1");
}

TEST(MainWindowAccess, TextSetByTheProgramIsNotCut) {
  TMain window;
  // Forty characters, more than typing lets into Edit_IN1A in the previous test.
  const QString forty = QStringLiteral("Czujnik ruchu w garażu, strefa wschodnia");
  ASSERT_EQ(forty.size(), 40);
  window.Edit_IN1A->SetText(forty);
  EXPECT_EQ(window.Edit_IN1A->Text(), forty);
  // Six digits where typing stops at four: the limit binds only the keyboard.
  window.Edit_pin->SetText(QStringLiteral("123456"));
  EXPECT_EQ(window.Edit_pin->Text(), "123456");

  // Over its maximum, it can still shrink but not grow.
  window.Edit_IN1A->end(false);
  Type(window.Edit_IN1A, QStringLiteral("x"));
  EXPECT_EQ(window.Edit_IN1A->Text(), forty);
  QTest::keyClick(window.Edit_IN1A, Qt::Key_Backspace);
  EXPECT_EQ(window.Edit_IN1A->Text(), forty.left(39));
}

TEST(MainWindowAccess, TheWindowFitsA1366x768Screen) {
  TMain window;
  // With 40 pixels set aside, the height may reach 768 - 40 = 728.
  constexpr int kTitleBar = 40;  // a generous title bar and frame
  // Both the hints before layout and the real size after LayOut are bounded, since the laid-out
  // window need not match its hint.
  const QSize hint = window.sizeHint();
  EXPECT_LE(hint.width(), 1366);
  EXPECT_LE(hint.height(), 768 - kTitleBar);
  EXPECT_LE(window.minimumSizeHint().height(), 768 - kTitleBar);
  LayOut(window);
  EXPECT_LE(window.height(), 768 - kTitleBar);
  EXPECT_LE(window.width(), 1366);
}

TEST(MainWindowAccess, ShowingOrHidingTheModemBarMovesNothing) {
  TMain window;
  LayOut(window);
  window.StatusBar->SetVisible(true);
  QCoreApplication::processEvents();
  // The hint and the counter label's place are captured with the bar shown and events settled,
  // then compared once the bar is hidden.
  const QSize hint = window.sizeHint();
  const QRect counters = window.LabelZd->geometry();
  window.StatusBar->SetVisible(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.sizeHint(), hint);
  EXPECT_EQ(window.LabelZd->geometry(), counters);
}

TEST(MainWindowAccess, NoTwoControlsOverlap) {
  TMain window;
  LayOut(window);
  for (QWidget* parent : window.findChildren<QWidget*>()) {
    // Lists and tab widgets are skipped as parents, because their children stack or overlap by
    // their own design.
    if (qobject_cast<QComboBox*>(parent) || qobject_cast<QTabWidget*>(parent)) continue;
    QList<QWidget*> children;
    // Only direct children that are visible within the window and are not windows themselves are
    // compared, pair by pair; n children make n(n-1)/2 checks.
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisibleTo(&window) && !child->isWindow()) children << child;
    for (qsizetype i = 0; i < children.size(); ++i)
      for (qsizetype j = i + 1; j < children.size(); ++j)
        EXPECT_FALSE(children[i]->geometry().intersects(children[j]->geometry()))
            << children[i]->objectName().toStdString() << " / " << children[j]->objectName().toStdString() << " in "
            << parent->objectName().toStdString();
  }
}

}  // namespace
}  // namespace alvo::test
