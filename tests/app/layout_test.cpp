// The main window's controls as the rest of the program finds them: kind,
// caption, contents, limits and initial state; the menu and the components.
// The window's creation handler has run, so what start-up changes afterwards
// (colours of the configuration controls, the limit texts, the status view)
// is not looked at here.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>
#include <vector>

#include "app/about_box.h"
#include "app/settings.h"
#include "config/progress_window.h"
#include "firmware/firmware_dialog.h"
#include "link/password_dialog.h"
#include "main_window_lookup.h"

namespace alvo::test {
namespace {

// Marks an expected edit text that start-up rewrites: the edit test skips the text comparison for
// any case holding this marker, but still checks every other property.
constexpr const char* kKeep = "\x01";  // a text that start-up rewrites: not compared

// One expected edit. The defaults (writable, unmasked, enabled, no hint) let most entries give
// only name, text and limit, e.g. {"Edit_status", "ROZŁĄCZONY", 0, true} means read-only,
// unmasked, enabled and hintless.
struct EditCase {
  QString name;
  QString text;
  // Expected MaxLength. Read-only display edits carry 0 here.
  int max;
  bool readOnly = false;
  bool masked = false;
  bool enabled = true;
  QString hint = {};
};

// Builds the full list of expected edits: a literal table for the one-off edits, then loops for
// the numbered families, so that a renamed or missing member shows up as a named failure.
std::vector<EditCase> EditCases() {
  // Converted once so the generated limit cases can share it with the table.
  const QString keep = QString::fromLatin1(kKeep);
  std::vector<EditCase> cases = {
      {"Edit_haslo", DefaultAccessCode(), 4, false, true, true, "Hasło dostępu (4 cyfry)"},
      {"Edit_status", "ROZŁĄCZONY", 0, true},
      {"Edit_logon", "WYLOGOWANY", 0, true},
      {"Edit_DCa", "", 15},
      {"Edit_DCn", "", 15},
      {"Edit_ACa", "", 15},
      {"Edit_ACn", "", 15},
      {"Edit_DCnap", keep, 0, true},
      {"Edit_ACnap", keep, 0, true},
      {"Edit_Out1zal", "", 4},
      {"Edit_Out2zal", "", 4},
      {"Edit_OUT3Zal", "", 4},
      {"Edit_OUT4Zal", "", 4},
      {"Edit_Out1wyl", "", 4},
      {"Edit_Out2wyl", "", 4},
      {"Edit_Out3Wyl", "", 4},
      {"Edit_Out4Wyl", "", 4},
      {"Out1Czas", "5", 2, false, false, true, "Czas aktywności wyjścia PK w trybie monostabilnym"},
      {"Out2Czas", "5", 2, false, false, true, "Czas aktywności wyjścia OUT2 w trybie monostabilnym"},
      {"Out3Czas", "5", 2, false, false, true, "Czas aktywności wyjścia OUT3 w trybie monostabilnym"},
      {"Out4Czas", "5", 2, false, false, true, "Czas aktywności wyjścia OUT4 w trybie monostabilnym"},
      {"EditPotw", "OK", 15, false, false, false, "Treść SMSa potwierdzającego wykonania operacji na wyjściach"},
      {"Edit_operator", "+48501200777", 13},
      {"Edit_pin", DefaultAccessCode(), 4, false, true, true, "PIN karty SIM (4 cyfry)"},
      {"Edit_LimitSMS", "0", 2, false, false, true, "Dobowy limit SMS"},
      {"Edit_LimitVoice", "0", 2, false, false, true, "Dobowy limit połączeń głosowych"},
      {"EditAutotest", "", 15, false, false, false},
      {"IleTest", "24", 2},
      {"JakiStan", "?", 4},
      {"Temp1", "", 0, true},
      {"Temp2", "", 0, true},
      {"Temp3", "", 0, true},
      {"Wilg", "", 0, true},
      {"Udc", "", 0, false},
      {"Uac", "", 0, false},
  };
  // Five inputs with an A and an N text each: Edit_IN1A, Edit_IN1N, up to Edit_IN5N, giving ten
  // edits of 30 characters.
  for (int n = 1; n <= 5; ++n) {
    cases.push_back({QStringLiteral("Edit_IN%1A").arg(n), "", 30});
    cases.push_back({QStringLiteral("Edit_IN%1N").arg(n), "", 30});
  }
  // Eight phone numbers, Edit_Tel1 to Edit_Tel8, each limited to 13 characters like Edit_operator.
  for (int n = 1; n <= 8; ++n) cases.push_back({QStringLiteral("Edit_Tel%1").arg(n), "", 13});
  // Four sensors times three texts gives twelve edits, e.g. Edit_T1a, Edit_T1ok, Edit_T1n ...
  // Edit_Wn.
  for (const char* sensor : {"T1", "T2", "T3", "W"}) {
    for (const char* text : {"a", "ok", "n"})
      cases.push_back({QStringLiteral("Edit_%1%2").arg(QLatin1String(sensor), QLatin1String(text)), "", 30});
  }
  // Eleven limit edits: the three T sensors have Max, Min and Korekta, while W has only Max and
  // Min. All are read-only with start-up-rewritten text.
  for (const char* limit :
       {"T1Max", "T1Min", "T1Korekta", "T2Max", "T2Min", "T2Korekta", "T3Max", "T3Min", "T3Korekta", "WMax", "WMin"})
    cases.push_back({QStringLiteral("Edit_%1").arg(QLatin1String(limit)), keep, 0, true});
  return cases;
}

// Every property except the marked texts is compared; lookup failures are already reported by
// Control, so the loop only skips them.
TEST(MainWindowLayout, EveryEditHasItsTextLimitsAndState) {
  TMain window;
  for (const EditCase& c : EditCases()) {
    // Puts the edit's name on every failure inside this iteration.
    SCOPED_TRACE(c.name.toStdString());
    TEdit* edit = Control<TEdit>(window, c.name);
    // Control has already recorded why the lookup failed; skipping avoids dereferencing null.
    if (!edit) continue;
    // Texts equal to the marker are left out because start-up replaces them.
    if (c.text != QLatin1String(kKeep)) {
      EXPECT_EQ(edit->Text(), c.text);
    }
    EXPECT_EQ(edit->MaxLength(), c.max);
    EXPECT_EQ(edit->ReadOnly(), c.readOnly);
    EXPECT_EQ(edit->Masked(), c.masked);
    EXPECT_EQ(edit->Enabled(), c.enabled);
    EXPECT_EQ(edit->Hint(), c.hint);
    EXPECT_TRUE(edit->Visible());
  }
}

// Every box in the list must start unticked. Only caption, enabled state and hint vary between
// cases.
TEST(MainWindowLayout, CheckBoxesStartUntickedWithTheirCaptionStateAndHint) {
  struct Case {
    QString name;
    QString caption;
    bool enabled;
    QString hint;
  };
  // BoxOut1sygn is the one box here expected to start disabled.
  std::vector<Case> cases = {
      {"BoxPotw", "Wyślij potwierdzenie", true, "Czy wysłać SMS z potwierdzeniem wykonania operacji na wyjściach"},
      {"BoxWyslijStan", "", true, ""},
      {"BoxCA", "", true, ""},
      {"BoxOut1sygn", "", false, ""},
      {"BoxAutoTest", "", true, ""},
  };
  // Four outputs with an NC box and a monostable box each: eight cases sharing two hints.
  for (int n = 1; n <= 4; ++n) {
    cases.push_back({QStringLiteral("BoxOut%1NC").arg(n), "", true, "NC - zaznaczone"});
    cases.push_back({QStringLiteral("BoxOut%1Mono").arg(n), "", true, "Monostabilny - zaznaczony"});
  }
  // The six per-measurement send boxes have no caption and no hint.
  for (const char* name : {"T1send", "T2send", "T3send", "Wilgsend", "DCsend", "ACsend"})
    cases.push_back({QString::fromLatin1(name), "", true, ""});

  TMain window;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    TCheckBox* box = Control<TCheckBox>(window, c.name);
    if (!box) continue;
    EXPECT_EQ(box->Caption(), c.caption);
    // Not part of the case table: every box in the list is expected unticked.
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(box->Enabled(), c.enabled);
    EXPECT_EQ(box->Hint(), c.hint);
  }
}

TEST(MainWindowLayout, ListsHoldTheirItemsAndChoice) {
  // Nine threshold choices shared by the four output lists, "Brak" first.
  const QStringList thresholds = {"Brak",   "T1 MIN", "T1 MAX",  "T2 MIN", "T2 MAX",
                                  "T3 MIN", "T3 MAX", "Wil MIN", "Wil MAX"};
  const struct {
    QString name;
    QStringList items;
    int index;
    QString text;
  } cases[] = {
      {"Combo_Port", {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}, 0, "COM1"},
      {"Combo_operator", {"ORANGE", "T-MOBILE", "PLUS", "PLAY", "inny"}, 0, "ORANGE"},
      // A threshold list shows "Brak" without having chosen it: only a pick, a read or a load chooses.
      {"ComboOut1", thresholds, -1, "Brak"},
      {"ComboOut2", thresholds, -1, "Brak"},
      {"ComboOut3", thresholds, -1, "Brak"},
      {"ComboOut4", thresholds, -1, "Brak"},
  };
  TMain window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    TComboBox* combo = Control<TComboBox>(window, c.name);
    if (!combo) continue;
    // Compares the whole item list, so order matters as well as content.
    EXPECT_EQ(combo->Items(), c.items);
    EXPECT_EQ(combo->ItemIndex(), c.index);
    EXPECT_EQ(combo->Text(), c.text);
    // All the lists are expected editable and enabled.
    EXPECT_TRUE(combo->isEditable());
    EXPECT_TRUE(combo->Enabled());
  }
}

// Of these buttons, only connect starts enabled; the others start disabled.
TEST(MainWindowLayout, ButtonsHaveTheirCaptionsStatesAndHints) {
  const struct {
    QString name;
    QString caption;
    bool enabled;
    QString hint;
  } cases[] = {
      {"Button_polacz", "POŁĄCZ", true, "Połącz do sterownika ORDA"},
      {"Button_rozlacz", "ROZŁĄCZ", false, "Rozłącz od sterownika  ORDA"},
      {"Button_zmiana_hasla", "Zmiana hasła", false, ""},
      {"ButtonRestart", "Restart ALVO", false, ""},
      {"ButtonResetlimit", "Zeruj liczniki", false, "Zeruje liczniki SMS i Voice"},
      {"ButtonFirmware", "Aktualizacja", false, ""},
  };
  TMain window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    TButton* button = Control<TButton>(window, c.name);
    if (!button) continue;
    EXPECT_EQ(button->Caption(), c.caption);
    EXPECT_EQ(button->Enabled(), c.enabled);
    EXPECT_EQ(button->Hint(), c.hint);
  }
}

// Besides hint and state, each speed button must carry a usable 32-pixel icon and sit on the
// communication panel.
TEST(MainWindowLayout, SpeedButtonsCarryA32PixelPictureAndTheirHint) {
  const struct {
    QString name;
    bool enabled;
    QString hint;
  } cases[] = {
      {"Icon_get", false, "Odczytaj konfiguracje z ORDA"},
      {"Icon_put", false, "Zapisz konfiguracje do ORDA"},
      {"SpeedButton2", true, "Otwórz konfiguracje z pliku"},
      {"SpeedButton1", true, "Zapisz konfiguracje do pliku"},
  };
  TMain window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    TSpeedButton* button = Control<TSpeedButton>(window, c.name);
    if (!button) continue;
    EXPECT_EQ(button->Enabled(), c.enabled);
    EXPECT_EQ(button->Hint(), c.hint);
    // An ASSERT inside the loop ends the whole test, not just this button, when an icon is
    // missing.
    ASSERT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(32, 32));
    // actualSize never returns more than the icon can give, so getting 32x32 back means the icon
    // holds a picture at least that large.
    EXPECT_EQ(button->icon().actualSize(QSize(32, 32)), QSize(32, 32));
    // Compared by pointer with the window's member, not by name.
    EXPECT_EQ(button->parentWidget(), window.PanelKomunikacji);
  }
}

// Captions and hints as the window's creation leaves them, before start-up adjusts the counters.
TEST(MainWindowLayout, DisplayLabelsHaveTheirCaptionHintAndLook) {
  TMain window;
  EXPECT_EQ(window.TextWersja->Caption(), "ALVO v ...");
  EXPECT_EQ(window.TextWersja->FontColor(), clGray);
  EXPECT_TRUE(window.TextWersja->Underline());
  EXPECT_EQ(window.TextWersja->Hint(), "Wersja frimware w sterowniku ORDA");
  EXPECT_EQ(window.LabelZd->Caption(), "Zd: 0");
  EXPECT_EQ(window.LabelZd->Hint(), "Ilość zdarzeń do obsługi");
  // Their "0 z" captions are emptied when start-up turns the status view off.
  EXPECT_EQ(window.LabelSMS->Hint(), "Ilość wykorzystanych SMS z limitu dobowego");
  EXPECT_EQ(window.LabelVoice->Hint(), "Ilość wykorzystanych połączeń głosowych z limitu dobowego");
  // Result discarded: this only confirms that each member is findable by name as a TLabel.
  for (const char* name : {"TextWersja", "LabelZd", "LabelSMS", "LabelVoice"}) Control<TLabel>(window, name);
}

// Covers the main window and the four dialogs it owns, through every QLabel and every widget's
// tooltip.
TEST(ProgramTexts, EveryLabelShowsPlainTextAndNoOwnTextLooksLikeMarkup) {
  // Whatever a label is given later (a file's name, a reply) shows as it is;
  // and each caption and hint of the program's own looks to Qt as plain, so
  // it shows exactly as Qt showed it when it guessed.
  TMain window;
  // Each dialog takes the window as parent; all five are destroyed when the test returns.
  TFboot firmware(&window);
  TFInfo about(&window);
  TFhaslo_nowe password(&window);
  TFormProgres progress(&window);
  for (QWidget* w : std::initializer_list<QWidget*>{&window, &firmware, &about, &password, &progress}) {
    for (const QLabel* label : w->findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) continue;  // a picture, no text
      // Names each failure as the top widget's objectName and the label's objectName, joined by a
      // dot.
      const std::string name = w->objectName().toStdString() + "." + label->objectName().toStdString();
      // Fixed plain format means text set later is never interpreted as markup, whatever it
      // contains.
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
      // Qt::mightBeRichText is the same heuristic Qt's automatic format uses, so passing it means
      // the text looked plain under the automatic format too.
      EXPECT_FALSE(Qt::mightBeRichText(label->text())) << name << " \"" << label->text().toStdString() << '"';
    }
    // Covers hints on every kind of control, not only labels.
    for (const QWidget* control : w->findChildren<QWidget*>())
      EXPECT_FALSE(Qt::mightBeRichText(control->toolTip())) << control->objectName().toStdString();
  }
}

// Whether the label, where it stands, is large enough for the whole of its caption.
void ExpectShowsItsCaption(const TLabel& label, const QWidget& window) {
  // Failures show the label's name and the caption being tested.
  SCOPED_TRACE(label.objectName().toStdString() + " \"" + label.Caption().toStdString() + "\"");
  const QFontMetrics metrics = label.fontMetrics();
  // The label must be at least as wide as its caption's advance and as tall as one text line.
  EXPECT_GE(label.width(), metrics.horizontalAdvance(label.Caption()));
  EXPECT_GE(label.height(), metrics.height());
  // The label's rectangle, mapped into the window's coordinates, must lie inside the window, so
  // the window edge does not clip it.
  EXPECT_TRUE(window.rect().contains(QRect(label.mapTo(&window, QPoint(0, 0)), label.size())));
}

// Sets the widest captions these labels receive at run time and checks they still fit after a real
// layout.
TEST(MainWindowLayout, LabelsShowTheLongestCaptionsTheyTakeWhole) {
  TMain window;
  // Without this, sizes and positions are not final yet.
  LayOut(window);
  const struct {
    TLabel* label;
    QString caption;
  } cases[] = {
      {window.TextWersja, QStringLiteral("ALVO v 21.7")},  // the version byte's largest value
      {window.LabelZd, QStringLiteral("Zd: 63")},
      {window.LabelSMS, QStringLiteral("255 z")},
      {window.LabelVoice, QStringLiteral("255 z")},
  };
  // All captions are set before one processEvents, so any relayout they cause has run when the
  // sizes are read.
  for (const auto& c : cases) c.label->SetCaption(c.caption);
  // Lets any layout changes from the new captions take effect before the sizes are read.
  QCoreApplication::processEvents();
  for (const auto& c : cases) ExpectShowsItsCaption(*c.label, window);

  // The progress window's label is checked with both of its captions, one at a time.
  TFormProgres progress(&window);
  progress.Show();
  // The bar panel is shown explicitly so that the label and the bar have real geometry.
  progress.Panel_bar->SetVisible(true);
  for (const QString& caption :
       {QStringLiteral("Pobieram konfiguracje sterownika"), QStringLiteral("Wysyłam konfiguracje do nadajnika")}) {
    progress.Label_Bar->SetCaption(caption);
    QCoreApplication::processEvents();
    ExpectShowsItsCaption(*progress.Label_Bar, progress);
    // bottom() is inclusive, so a label ending on the row just above the bar's top passes, and one
    // overlapping it fails.
    EXPECT_LE(progress.Label_Bar->geometry().bottom(), progress.Bar->geometry().top()) << "above the bar";
  }
}

// Checks the parent of each group and panel by objectName, then the on-screen order of the output
// boxes and the input lamps.
TEST(MainWindowLayout, GroupsAndPanelsStandWhereTheyBelong) {
  const struct {
    QString name;
    QString caption;
    QString parent;
  } groups[] = {
      {"GroupBox1", "Wejścia", "Main"},         {"GroupBox2", "Opcje wyjść", "Main"},
      {"GroupBox3", "Opcje ALVO", "Main"},      {"GroupBox4", "Numery telefonów", "Main"},
      {"GroupBox5", "Opcje wejść", "Main"},     {"GroupBox6", "Stan", "Main"},
      {"GroupBox7", "Modemu GSM", "GroupBox6"}, {"GroupBox9", "Czujniki", "Main"},
      {"GroupBox13", "OUT1", "GroupBox2"},      {"GroupBox10", "OUT2", "GroupBox2"},
      {"GroupBox12", "OUT3", "GroupBox2"},      {"GroupBox11", "OUT4", "GroupBox2"},
  };
  TMain window;
  for (const auto& g : groups) {
    SCOPED_TRACE(g.name.toStdString());
    TGroupBox* group = Control<TGroupBox>(window, g.name);
    if (!group) continue;
    EXPECT_EQ(group->Caption(), g.caption);
    // Ends the whole test if a group has no parent.
    ASSERT_TRUE(group->parentWidget());
    EXPECT_EQ(group->parentWidget()->objectName(), g.parent);
  }
  // The OUT boxes stand in output order, top to bottom.
  LayOut(window);
  // All four OUT boxes share GroupBox2, so their y values are in one frame. The names run 13, 10,
  // 12, 11 for OUT1 to OUT4.
  EXPECT_LT(window.GroupBox13->y(), window.GroupBox10->y());
  EXPECT_LT(window.GroupBox10->y(), window.GroupBox12->y());
  EXPECT_LT(window.GroupBox12->y(), window.GroupBox11->y());

  const struct {
    QString name;
    QString caption;
    QString parent;
  } panels[] = {
      {"PanelKomunikacji", "", "Main"}, {"Panel2", "", "GroupBox6"},     {"Panel1", "", "GroupBox6"},
      {"PanelIN1", "In1", "Panel2"},    {"PanelIN2", "In2", "Panel2"},   {"PanelIN3", "In3", "Panel2"},
      {"PanelIN4", "In4", "Panel2"},    {"PanelIN5", "In5", "Panel2"},   {"PanelFab", "F", "Panel2"},
      {"PanelPK", "Out1", "Panel2"},    {"PanelOut2", "Out2", "Panel2"}, {"PanelOut3", "Out3", "Panel2"},
      {"PanelOut4", "Out4", "Panel2"},
  };
  // Starts below any real x so that a lamp at x 0 still passes.
  int previousX = -1;
  for (const auto& p : panels) {
    SCOPED_TRACE(p.name.toStdString());
    TPanel* panel = Control<TPanel>(window, p.name);
    if (!panel) continue;
    EXPECT_EQ(panel->Caption(), p.caption);
    EXPECT_EQ(panel->parentWidget()->objectName(), p.parent);
    // Only the lamps on Panel2 are ordered, following the table: In1 to In5, F, then Out1 to Out4.
    if (p.parent == "Panel2") {
      EXPECT_GT(panel->x(), previousX) << "lamps stand left to right";
      previousX = panel->x();
    }
  }
  // Panel2 is the only panel whose hint is checked.
  EXPECT_EQ(window.Panel2->Hint(), "Stan wejść, kolor czerwony zwarte do masy");
}

// Each page control must hold exactly the named sheets in order, with matching tab and sheet
// captions.
TEST(MainWindowLayout, PageControlsHoldTheirTabsInOrder) {
  const struct {
    QString pages;
    QStringList sheets;
    QStringList captions;
  } cases[] = {
      {"TabSMSVoice", {"TabSheet1", "TabSheet2"}, {"SMS", "Voice"}},
      {"PageControl1",
       {"TabSheet3", "TabSheet4", "TabSheet5", "TabSheet6"},
       {"Temp.1", "Temp.2", "Temp.3 [DHT22]", "Wilgotność.[DHT22]"}},
  };
  TMain window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pages.toStdString());
    TPageControl* pages = Control<TPageControl>(window, c.pages);
    if (!pages) continue;
    // A wrong count ends the whole test, because indexing the sheet list past its end would be
    // invalid.
    ASSERT_EQ(pages->count(), c.sheets.size());
    for (int i = 0; i < pages->count(); ++i) {
      // If the lookup fails, sheet is null and the next comparison fails as well, so the failure
      // is reported twice.
      TTabSheet* sheet = Control<TTabSheet>(window, c.sheets[i]);
      EXPECT_EQ(pages->widget(i), sheet);
      EXPECT_EQ(pages->tabText(i), c.captions[i]);
      // Guards the dereference when the sheet lookup failed.
      if (sheet) {
        EXPECT_EQ(sheet->Caption(), c.captions[i]);
      }
    }
    // Checked before any layout, so this is the window's own starting page.
    EXPECT_EQ(pages->ActivePage(), pages->widget(0)) << "the first tab is shown first";
  }
}

// Each limit edit has its spin button on the same parent, at the same top and height, just to its
// right.
TEST(MainWindowLayout, LimitEditsHaveTheirSpinButtonsBesideThem) {
  const struct {
    QString edit;
    QString spin;
  } cases[] = {
      {"Edit_T1Max", "SpinButton1"},  {"Edit_T1Min", "SpinButton2"},  {"Edit_T1Korekta", "SpinButton3"},
      {"Edit_T2Max", "SpinButton4"},  {"Edit_T2Min", "SpinButton5"},  {"Edit_T2Korekta", "SpinButton6"},
      {"Edit_ACnap", "SpinButton7"},  {"Edit_DCnap", "SpinButton8"},  {"Edit_T3Korekta", "SpinButton9"},
      {"Edit_T3Min", "SpinButton10"}, {"Edit_T3Max", "SpinButton11"}, {"Edit_WMin", "SpinButton13"},
      {"Edit_WMax", "SpinButton14"},
  };
  TMain window;
  // LayOut visits each control's tabs from last to first, so the first tab is current again when
  // it returns.
  LayOut(window);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spin.toStdString());
    TEdit* edit = Control<TEdit>(window, c.edit);
    TSpinButton* spin = Control<TSpinButton>(window, c.spin);
    if (!edit || !spin) continue;
    EXPECT_EQ(spin->parentWidget(), edit->parentWidget());
    EXPECT_EQ(spin->geometry().top(), edit->geometry().top());
    EXPECT_EQ(spin->height(), edit->height());
    // QRect::right() is left + width - 1. For an edit at x 100 and width 50, right is 149, so the
    // spin must start at 149 or later.
    EXPECT_GE(spin->x(), edit->geometry().right());
    // ...and at most 12 pixels further right, i.e. at 161 or earlier in that example.
    EXPECT_LE(spin->x() - edit->geometry().right(), 12);
  }
}

// Covers the modem bar and the signal gauge at creation; the red status edits are included because
// both show the link state.
TEST(MainWindowLayout, StatusGroupHasTheModemBarAndSignalGauge) {
  TMain window;
  EXPECT_FALSE(window.StatusBar->Enabled());
  // Confirms the member and the named lookup resolve to the same object.
  EXPECT_EQ(Control<TStatusBar>(window, "StatusBar"), window.StatusBar);
  TGauge* bar = Control<TGauge>(window, "BarRSSI");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->MinValue(), 0);
  // The signal gauge runs from 0 to 20 and starts empty.
  EXPECT_EQ(bar->MaxValue(), 20);
  EXPECT_EQ(bar->Progress(), 0);
  EXPECT_EQ(bar->ForeColor(), clBlue);
  EXPECT_EQ(bar->Color(), clBtnFace);
  EXPECT_EQ(window.Edit_status->Color(), clRed);
  EXPECT_EQ(window.Edit_logon->Color(), clRed);
  LayOut(window);
  // Compared after layout, once positions are real.
  EXPECT_GT(window.LabelZd->y(), window.StatusBar->y()) << "the counters stand under the modem bar";
}

// Checks the menu bar's three menus in order, then each menu's items by pointer, objectName,
// caption and enabled state.
TEST(MainWindowLayout, MenuHasItsItemsAndStates) {
  TMain window;
  ASSERT_TRUE(window.MainMenu);
  const struct {
    QMenu* menu;
    QString name;
    QString title;
    // Each item tuple holds the member pointer, its objectName, its caption and whether it starts
    // enabled.
    std::vector<std::tuple<TMenuItem*, QString, QString, bool>> items;
  } menus[] = {
      {window.Plik1,
       "Plik1",
       "Plik",
       {{window.Odczyt1, "Odczyt1", "Odczyt", true}, {window.Zapis1, "Zapis1", "Zapis", true}}},
      {window.Dane1,
       "Dane1",
       "Dane",
       {{window.Pobierz1, "Pobierz1", "Odczyt", false}, {window.Zapisz1, "Zapisz1", "Zapisz", false}}},
      {window.Info1, "Info1", "Info", {{window.Oprogramie1, "Oprogramie1", "O programie", true}}},
  };
  const QList<QAction*> bar = window.MainMenu->actions();
  // With exactly three entries, the loop below can index the bar by m without going out of range.
  ASSERT_EQ(bar.size(), 3);
  for (int m = 0; m < 3; ++m) {
    const auto& menu = menus[m];
    SCOPED_TRACE(menu.name.toStdString());
    ASSERT_TRUE(menu.menu);
    // Menus are matched through the bar's actions, so their order in the bar is checked too.
    EXPECT_EQ(bar[m]->menu(), menu.menu) << "menus in the bar's order";
    EXPECT_EQ(menu.menu->objectName(), menu.name);
    EXPECT_EQ(menu.menu->title(), menu.title);
    const QList<QAction*> actions = menu.menu->actions();
    // Cast because QList counts as qsizetype and std::vector as size_t.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(menu.items.size()));
    for (size_t i = 0; i < menu.items.size(); ++i) {
      const auto& [item, name, caption, enabled] = menu.items[i];
      EXPECT_EQ(actions[static_cast<qsizetype>(i)], item);
      // Both Odczyt1 and Pobierz1 have the caption "Odczyt"; the objectName is what tells them
      // apart.
      EXPECT_EQ(item, window.findChild<TMenuItem*>(name));
      EXPECT_EQ(item->Caption(), caption);
      EXPECT_EQ(item->Enabled(), enabled);
    }
  }
}

// Window caption, timer, file dialogs and serial component as creation leaves them.
TEST(MainWindowLayout, ComponentsAreSetUp) {
  TMain window;
  EXPECT_EQ(window.Caption(), "ALVO Konfig v 1.3");
  ASSERT_TRUE(window.Timer);
  EXPECT_EQ(window.Timer->Interval(), 100);
  EXPECT_TRUE(window.Timer->Enabled());
  // Both dialogs share one filter for .akf files.
  EXPECT_EQ(window.OpenDialog->Filter, "Plik konfiguracji ALVO|*.akf");
  EXPECT_EQ(window.SaveDialog->Filter, "Plik konfiguracji ALVO|*.akf");
  EXPECT_EQ(window.OpenDialog->DefaultExt, "");
  EXPECT_EQ(window.SaveDialog->InitialDir, "");
  ASSERT_TRUE(window.VaComm);
  // The serial component is set to 4800 baud.
  EXPECT_EQ(window.VaComm->Baudrate(), TBaudRate::br4800);
  // Compared with a freshly constructed TVaComm, so the window must leave the device name as that
  // default.
  EXPECT_EQ(window.VaComm->DeviceName(), TVaComm().DeviceName());
  // The port is not open at creation.
  EXPECT_FALSE(window.VaComm->PortIsOpen());
}

// The global Main points to the window while it exists and is null again once it is destroyed.
TEST(MainWindowLayout, TheWindowIsTheGlobalMainWhileItLives) {
  {
    TMain window;
    EXPECT_EQ(Main, &window);
  }
  // Checked after the inner scope has destroyed the window.
  EXPECT_EQ(Main, nullptr);
}

// Only checks that each handler is set, not what it does.
TEST(MainWindowLayout, CommandControlsTimerAndPortAreBound) {
  TMain window;
  EXPECT_TRUE(window.OnCreate);
  EXPECT_TRUE(window.OnClose);
  for (TButton* b : {window.Button_polacz, window.Button_rozlacz, window.Button_zmiana_hasla, window.ButtonRestart,
                     window.ButtonResetlimit, window.ButtonFirmware})
    EXPECT_TRUE(b->OnClick) << b->Name().toStdString();
  for (TSpeedButton* b : {window.Icon_get, window.Icon_put, window.SpeedButton2, window.SpeedButton1})
    EXPECT_TRUE(b->OnClick) << b->Name().toStdString();
  for (TMenuItem* i : {window.Odczyt1, window.Zapis1, window.Pobierz1, window.Zapisz1, window.Oprogramie1})
    EXPECT_TRUE(i->OnClick) << i->Name().toStdString();
  for (TCheckBox* b : {window.BoxPotw, window.BoxAutoTest, window.BoxCA})
    EXPECT_TRUE(b->OnClick) << b->Name().toStdString();
  EXPECT_TRUE(window.Combo_operator->OnCloseUp);
  EXPECT_TRUE(window.Timer->OnTimer);
  EXPECT_TRUE(window.VaComm->OnRxChar);
  for (TSpinButton* s :
       {window.SpinButton1, window.SpinButton2, window.SpinButton3, window.SpinButton4, window.SpinButton5,
        window.SpinButton6, window.SpinButton7, window.SpinButton8, window.SpinButton9, window.SpinButton10,
        window.SpinButton11, window.SpinButton13, window.SpinButton14}) {
    // A missing spin button ends the test, before its handlers are read.
    ASSERT_TRUE(s);
    // Both directions must be bound for every spin button.
    EXPECT_TRUE(s->OnUpClick && s->OnDownClick) << s->Name().toStdString();
  }
}

}  // namespace
}  // namespace alvo::test
