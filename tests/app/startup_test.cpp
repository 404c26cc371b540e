// The window as it opens, the program-wide error handler and the orderly close.
#include "app/program_fixture.h"
#include "config/sync_colours.h"
#include "main_window_lookup.h"

namespace alvo {
namespace {

using test::Control;

// Fixture for checks on the main window and dialogs as the program fixture leaves them, before any
// log-in or other action.
class StartUp : public test::ProgramTest {};

// Each group pairs a colour with the controls that must show it; the last group expects red only
// on the two link-state fields.
TEST_F(StartUp, ConfigurationTextsAndNumbersShowTheirSyncColours) {
  const struct {
    TColor colour;
    QStringList names;
  } groups[] = {
      {clSyncNormal,
       {"Edit_IN1N", "Edit_IN2N", "Edit_IN3N", "Edit_IN4N", "Edit_IN5N", "Edit_T1ok", "Edit_T2ok", "Edit_T3ok",
        "Edit_Wok", "Edit_ACn", "Edit_DCn", "Edit_Out1wyl", "Edit_Out2wyl", "Edit_Out3Wyl", "Edit_Out4Wyl"}},
      {clSyncAlarm,
       {"Edit_IN1A", "Edit_IN2A", "Edit_IN3A", "Edit_IN4A", "Edit_IN5A", "Edit_T1a", "Edit_T2a", "Edit_T3a", "Edit_Wa",
        "Edit_ACa", "Edit_DCa", "Edit_Out1zal", "Edit_Out2zal", "Edit_OUT3Zal", "Edit_OUT4Zal"}},
      {clSyncNumber,
       {"Edit_Tel1", "Edit_Tel2", "Edit_Tel3", "Edit_Tel4", "Edit_Tel5", "Edit_Tel6", "Edit_Tel7", "Edit_Tel8",
        "Edit_operator", "Edit_pin", "Edit_LimitSMS", "Edit_LimitVoice"}},
      {clSkyBlue, {"Edit_T1n", "Edit_T2n", "Edit_T3n", "Edit_Wn"}},
      {clWindow,
       {"Edit_haslo", "Out1Czas", "Out2Czas", "Out3Czas", "Out4Czas", "IleTest", "EditPotw", "EditAutotest",
        "JakiStan", "Edit_T1Max", "Edit_T1Min", "Edit_T2Max", "Edit_T2Min", "Edit_T3Max", "Edit_T3Min",
        "Edit_T1Korekta", "Edit_T2Korekta", "Edit_T3Korekta", "Edit_ACnap", "Edit_DCnap", "Edit_WMax", "Edit_WMin"}},
      {clRed, {"Edit_status", "Edit_logon"}},
  };
  for (const auto& group : groups) {
    for (const QString& name : group.names) {
      // A name that Control does not resolve to an edit is skipped rather than failed. The combo
      // boxes are therefore checked separately below.
      if (auto* edit = Control<TEdit>(main(), name)) {
        EXPECT_EQ(edit->Color(), group.colour) << name.toStdString();
      }
    }
  }
  // The operator list is the one combo box in the number colour; the port and output lists keep
  // the plain window colour.
  EXPECT_EQ(main().Combo_operator->Color(), clSyncNumber);
  for (TComboBox* list : {main().Combo_Port, main().ComboOut1, main().ComboOut2, main().ComboOut3, main().ComboOut4})
    EXPECT_EQ(list->Color(), clWindow) << list->Name().toStdString();
}

// Covers every child widget, not just a fixed list, so any stray red edit, check box or combo box
// in the window fails the test.
TEST_F(StartUp, NothingIsMarkedRedButTheTwoLinkStateFields) {
  QStringList red;
  for (QWidget* w : main().findChildren<QWidget*>()) {
    // Starts at 0 so a widget of another type never counts. The `continue` skips it before the red
    // check.
    TColor colour = 0;
    if (auto* e = dynamic_cast<TEdit*>(w)) colour = e->Color();
    else if (auto* b = dynamic_cast<TCheckBox*>(w)) colour = b->Color();
    else if (auto* c = dynamic_cast<TComboBox*>(w)) colour = c->Color();
    else continue;
    if (colour == clRed) red << w->objectName();
  }
  // Sorting removes any dependence on findChildren order; sorted, "Edit_logon" comes before
  // "Edit_status".
  red.sort();
  EXPECT_EQ(red, (QStringList{"Edit_logon", "Edit_status"}));
}

// Check boxes never take a sync colour at start-up, including those in the matrix and options
// rows.
TEST_F(StartUp, CheckBoxesKeepTheButtonFaceColour) {
  for (QWidget* w : main().findChildren<QWidget*>()) {
    if (auto* box = dynamic_cast<TCheckBox*>(w)) {
      EXPECT_EQ(box->Color(), clBtnFace) << w->objectName().toStdString();
    }
  }
}

TEST_F(StartUp, LimitDefaultsAreRendered) {
  const struct {
    const char* edit;
    const char* text;
  } cases[] = {{"Edit_T1Min", "+2"},       {"Edit_T1Max", "+8"},       {"Edit_T2Min", "+2"},
               {"Edit_T2Max", "+8"},       {"Edit_T3Min", "+2"},       {"Edit_T3Max", "+8"},
               {"Edit_T1Korekta", "+0,0"}, {"Edit_T2Korekta", "+0,0"}, {"Edit_T3Korekta", "+0,0"},
               {"Edit_ACnap", "15,0V"},    {"Edit_DCnap", "10,5V"},    {"Edit_WMin", "30"},
               {"Edit_WMax", "80"}};
  for (const auto& c : cases) {
    if (auto* edit = Control<TEdit>(main(), QString::fromLatin1(c.edit))) {
      EXPECT_EQ(edit->Text(), QString::fromLatin1(c.text)) << c.edit;
    }
  }
  // Encoding the defaults shown above must give exactly this 13-byte block, so the displays and
  // the encoder agree at start-up.
  EXPECT_EQ(main().EncodeLimitsBlock(), BytesOf({130, 136, 130, 136, 0, 0, 150, 105, 130, 136, 0, 30, 80}));
}

TEST_F(StartUp, LimitsBlockReplacesAndRendersAllThirteen) {
  // T1Max is marked red first. The clWindow check below then shows that ClearLimitMarks resets a
  // mark that was really set.
  main().Edit_T1Max->SetColor(clRed);
  // A 14-byte block is accepted. Every display is then rewritten from it, including T3Min and
  // T3Max, whose texts stay as they were at start-up.
  ASSERT_TRUE(main().DecodeLimitsBlock(BytesOf({0, 255, 128, 127, 129, 255, 150, 105, 130, 136, 4, 0, 100, 7})));
  main().ClearLimitMarks();
  const struct {
    const char* edit;
    const char* text;
  } cases[] = {{"Edit_T1Min", "-128"},      {"Edit_T1Max", "+127"},     {"Edit_T2Min", "+0"},
               {"Edit_T2Max", "-1"},        {"Edit_T1Korekta", "-0,25"}, {"Edit_T2Korekta", "-31,75"},
               {"Edit_ACnap", "15,0V"},     {"Edit_DCnap", "10,5V"},     {"Edit_T3Min", "+2"},
               {"Edit_T3Max", "+8"},        {"Edit_T3Korekta", "+1,0"},  {"Edit_WMin", "0"},
               {"Edit_WMax", "100"}};
  for (const auto& c : cases) {
    auto* edit = Control<TEdit>(main(), QString::fromLatin1(c.edit));
    // Unlike the start-up checks, here a missing display fails the test outright.
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->Text(), QString::fromLatin1(c.text)) << c.edit;
    EXPECT_EQ(edit->Color(), clWindow) << c.edit;
  }
  // A 12-byte block is rejected. The next line shows that the texts from the previous decode
  // survive it.
  EXPECT_FALSE(main().DecodeLimitsBlock(Bytes(12, '\0'))) << "a short block changes nothing";
  EXPECT_EQ(main().Edit_T1Max->Text(), QStringLiteral("+127"));
}

// Start-up state of the serial component and the link flags: the port is closed, its settings are
// fixed, and the live status view is off.
TEST_F(StartUp, LinkIsDisconnectedWithTheStatusViewOff) {
  EXPECT_FALSE(main().VaComm->PortIsOpen());
  EXPECT_EQ(main().VaComm->PortNum(), 1);
  EXPECT_EQ(main().VaComm->Baudrate(), TBaudRate::br4800);
  EXPECT_EQ(main().VaComm->Parity(), TParity::paNone);
  EXPECT_EQ(main().VaComm->Databits(), TDataBits::db8);
  EXPECT_EQ(main().VaComm->Stopbits(), TStopBits::sb1);
  EXPECT_EQ(main().Edit_status->Text(), QStringLiteral("ROZŁĄCZONY"));
  EXPECT_EQ(main().Edit_logon->Text(), QStringLiteral("WYLOGOWANY"));
  EXPECT_EQ(link().StatusEnabled, 0);
  EXPECT_EQ(link().LoggedIn, 0);
  EXPECT_FALSE(main().StatusBar->Visible());
  for (TPanel* lamp : {main().PanelIN1, main().PanelIN5, main().PanelPK, main().PanelOut4, main().PanelFab})
    EXPECT_EQ(lamp->Color(), clBtnFace);
  for (TEdit* reading : {main().Temp1, main().Temp2, main().Temp3, main().Wilg, main().Udc, main().Uac})
    EXPECT_EQ(reading->Color(), clGray);
  // The main timer already runs at start-up with a 100 ms interval, even while logged out.
  EXPECT_TRUE(main().Timer->Enabled());
  EXPECT_EQ(main().Timer->Interval(), 100);
}

// The four dialog globals exist after start-up, and all of them are hidden.
TEST_F(StartUp, BothDialogsStartUpInstancesRanTheirCreationHandlers) {
  ASSERT_TRUE(Fhaslo_nowe && Fboot && FInfo && FormProgres);
  EXPECT_TRUE(Fboot->LabelNazwaPliku->Caption().isEmpty());
  for (QWidget* dialog : std::initializer_list<QWidget*>{Fhaslo_nowe, Fboot, FInfo, FormProgres})
    EXPECT_TRUE(dialog->isHidden()) << dialog->objectName().toStdString();
  EXPECT_FALSE(FormProgres->Panel_bar->Visible());
}

// Both buttons are clicked through the program-wide error handler. EInOutError leaves no entry
// with the presenter. StrToInt on an empty string produces a beep followed by the plain port
// message, in that order.
TEST_F(StartUp, ConversionErrorBeepsAndShowsThePortMessageOtherErrorsNothing) {
  TButton convert, other;
  convert.OnClick = [](QObject*) { StrToInt(QString()); };
  other.OnClick = [](QObject*) { throw EInOutError(QStringLiteral("disk")); };
  Click(&other);
  // Checked before the second click, so the empty log belongs to the EInOutError alone.
  EXPECT_TRUE(presenter.log().empty());
  Click(&convert);
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "plain:Port COM niedostępny"}));
}

// Three rounds show that the About box can be opened repeatedly.
TEST_F(StartUp, AboutBoxOpensFromTheMenuAsOftenAsWanted) {
  TFInfo* const startup = FInfo;
  for (int round = 0; round < 3; ++round) {
    bool shown = false;
    // While the box is modal, FInfo points at an instance other than the start-up one. Clicking
    // Button1 closes it, so trigger() returns.
    WhenModalOpens([&](QWidget* modal) {
      shown = modal == FInfo && FInfo != startup;
      FInfo->Button1->click();
    });
    main().Oprogramie1->trigger();
    EXPECT_TRUE(shown) << round;
    // After each round FInfo points at the start-up instance again.
    EXPECT_EQ(FInfo, startup);
  }
  // At the end no top-level window but the main one may still be visible.
  QStringList visible;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w != &main()) visible << w->objectName();
  EXPECT_TRUE(visible.isEmpty()) << visible.join(u',').toStdString();
}

class Closing : public test::ProgramTest {};

// Closing while logged in sends no frame. It only shows the logged-out text while the port stays
// open, and it closes the port at the end of the pause.
TEST_F(Closing, WhileLoggedInSendsNothingAndClosesThePortAfterASecond) {
  LogIn();
  const std::size_t framesBefore = FrameCount();
  bool openWhileLoggedOut = false;
  // Fires during close(), three ticks in, to see the state in the middle of the pause.
  QTimer::singleShot(3 * kTickMs, qApp, [&] {
    openWhileLoggedOut = main().VaComm->PortIsOpen() && main().Edit_logon->Text() == QStringLiteral("WYLOGOWANY");
  });
  QElapsedTimer clock;
  clock.start();
  main().close();
  // close() blocks for at least nine ticks before it returns.
  EXPECT_GE(clock.elapsed(), 9 * kTickMs) << "about a second of the program's time";
  EXPECT_TRUE(openWhileLoggedOut);
  EXPECT_FALSE(main().VaComm->PortIsOpen());
  // Five more ticks prove that no late frame, such as a log-out command, follows the close.
  PumpTicks(5);
  EXPECT_EQ(FrameCount(), framesBefore) << "no log-out command on close";
  EXPECT_EQ(link().LoggedIn, 0);
  EXPECT_EQ(link().StatusEnabled, 0);
}

// With no port open, close() still waits the same nine ticks and produces neither a message nor a
// frame.
TEST_F(Closing, WithThePortClosedEndsAfterTheSamePause) {
  QElapsedTimer clock;
  clock.start();
  main().close();
  EXPECT_GE(clock.elapsed(), 9 * kTickMs);
  EXPECT_TRUE(presenter.log().empty());
  EXPECT_EQ(FrameCount(), 0u);
}

}  // namespace
}  // namespace alvo
