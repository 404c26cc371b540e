// Connecting, logging in and out, the status poll, the password change and
// the restart: the real window and serial component against the simulated controller.
#include "app/about_box.h"
#include "app/link_state_checks.h"
#include "app/settings.h"
#include "platform/ansi.h"
#include "support/held_replies.h"
#include "support/check_box_click.h"
#include "support/shipped_unit.h"

namespace alvo {
namespace {

// The tests below start with the port closed and use the fixture's window, simulated controller
// and helpers unchanged; link() exposes the program's link state flags and presenter records each
// beep and message box in order.
class Connection : public test::LinkStateTest {};

TEST_F(Connection, AcceptedLogInShowsTheLoggedInState) {
  Click(main().Button_polacz);
  // Exactly one log-in frame means the first send was answered, with no resend.
  const auto logins = FramesOf(cmdLogin);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].payload, test::DefaultCode()) << "the default access code";
  ExpectConnectedDisplay();
  EXPECT_EQ(link().LoggedIn, 1);
  EXPECT_EQ(main().Edit_logon->Text(), QStringLiteral("ZALOGOWANY"));
  EXPECT_EQ(main().Edit_logon->Color(), clLime);
  EXPECT_FALSE(main().Edit_haslo->Enabled());
  EXPECT_FALSE(main().Button_polacz->Enabled());
  for (QWidget* w : std::initializer_list<QWidget*>{main().Button_zmiana_hasla, main().ButtonRestart,
                                                     main().ButtonResetlimit})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(main().Pobierz1->Enabled());
  EXPECT_TRUE(main().Zapisz1->Enabled());
  EXPECT_EQ(main().TextWersja->Caption(), QStringLiteral("ALVO v 1.3"));
  EXPECT_EQ(main().TextWersja->FontColor(), clBlack);
  EXPECT_EQ(link().StatusEnabled, 1);
  EXPECT_TRUE(main().StatusBar->Visible());
  // An empty log means the success path neither beeped nor showed a box.
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(Connection, RejectedLogInBeepsOnceAndStaysConnected) {
  // The controller is given a code other than the one the edit holds, so it answers the log-in
  // with a refusal.
  UsePassword(NotTheDefaultCode());
  Click(main().Button_polacz);
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "error:Błędne hasło"}));
  ExpectConnectedDisplay();
  // The port stays open while the session is logged out, so both display checks hold together.
  ExpectLoggedOutDisplay();
  // The version of a refusing reply is still shown.
  EXPECT_EQ(main().TextWersja->Caption(), QStringLiteral("ALVO v 1.3"));
  EXPECT_EQ(main().TextWersja->FontColor(), clBlack);
}

TEST_F(Connection, UnansweredLogInTriesThreeTimesThenLogsOutWithThePortOpen) {
  // With log-in frames ignored, the program sends the frame three times before it gives up.
  SilenceCommands({cmdLogin});
  Click(main().Button_polacz);
  EXPECT_EQ(FramesOnceIn(cmdLogin, 3).size(), 3u);
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "error:Brak odpowiedzi z Sterownika ALVO"}));
  ExpectConnectedDisplay();
  ExpectLoggedOutDisplay();
  // With no reply at all there is no version to show, so the caption keeps its placeholder in
  // gray, unlike the refused log-in, which still shows one.
  EXPECT_EQ(main().TextWersja->Caption(), QStringLiteral("ALVO v ..."));
  EXPECT_EQ(main().TextWersja->FontColor(), clGray);
}

TEST_F(Connection, ConnectAgainLogsInWithoutReopeningThePort) {
  UsePassword(NotTheDefaultCode());
  Click(main().Button_polacz);
  ASSERT_EQ(link().LoggedIn, 0);
  UsePassword(test::DefaultCode());
  // Had the port been opened again, this would open COM2, which does not exist.
  main().Combo_Port->SetItemIndex(1);
  // Clearing here leaves only the second click's messages to check; a port error would appear as a
  // box.
  presenter.clear();
  Click(main().Button_polacz);
  EXPECT_TRUE(presenter.log().empty());
  EXPECT_EQ(link().LoggedIn, 1);
  // Two log-in frames in all: the refused one and the accepted one, with no reopen in between.
  EXPECT_EQ(FramesOf(cmdLogin).size(), 2u);
}

TEST_F(Connection, TheLoggedInAccessCodeIsTheOneTyped) {
  UsePassword("4242");
  // Selecting all and typing replaces the text through real keystrokes, so the code sent is what
  // the edit got from the keyboard.
  main().Edit_haslo->setFocus();
  main().Edit_haslo->selectAll();
  QTest::keyClicks(main().Edit_haslo, QStringLiteral("4242"));
  Click(main().Button_polacz);
  EXPECT_EQ(link().LoggedIn, 1);
  EXPECT_EQ(FramesOf(cmdLogin).back().payload, "4242");
}

TEST_F(Connection, PortThatDoesNotExistOrNoPortChosen) {
  // Index 1 names a port that does not exist and -1 means no port is chosen; both end in the same
  // beep and plain box.
  for (int index : {1, -1}) {
    presenter.clear();
    main().Combo_Port->SetItemIndex(index);
    Click(main().Button_polacz);
    EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "plain:Port COM niedostępny"})) << index;
    ExpectDisconnectedDisplay();
    EXPECT_EQ(link().LoggedIn, 0);
  }
  // Neither attempt opened a port, so nothing reached the controller.
  EXPECT_EQ(FrameCount(), 0u);
}

TEST_F(Connection, LogOutWithAnAnsweringController) {
  LogIn();
  bool openAtTheBox = false;
  // The handler runs while the box is up, so it records whether the port was still open at that
  // moment.
  presenter.onBox = [&](const test::Shown&) { openAtTheBox = main().VaComm->PortIsOpen(); };
  Click(main().Button_rozlacz);
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "information:Wylogowano ze sterownika ALVO"}));
  EXPECT_TRUE(openAtTheBox) << "the port closes about a second after the box";
  const auto logouts = FramesOf(cmdLogout);
  ASSERT_EQ(logouts.size(), 1u);
  // The log-out frame carries the single byte 'W'.
  EXPECT_EQ(logouts[0].payload, "W");
  ExpectDisconnectedDisplay();
  ExpectLoggedOutDisplay();
  EXPECT_EQ(link().StatusEnabled, 0);
}

TEST_F(Connection, LogOutWithASilentController) {
  LogIn();
  SilenceCommands({cmdLogout});
  Click(main().Button_rozlacz);
  // A silent controller gets the log-out three times, as with the log-in, and the port is closed
  // in the end anyway.
  EXPECT_EQ(FramesOnceIn(cmdLogout, 3).size(), 3u);
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "error:Brak odpowiedzi z Sterownika ALVO"}));
  ExpectDisconnectedDisplay();
  ExpectLoggedOutDisplay();
}

TEST_F(Connection, ConnectWaitsUntilTheDisconnectHasClosedThePort) {
  LogIn();
  bool connectEnabled = true;
  // While the log-out's box is up the handler records the connect button's state and queues a
  // click that runs once the box returns, inside the wait before the port closes.
  presenter.onBox = [&](const test::Shown&) {
    connectEnabled = main().Button_polacz->isEnabled();
    // Pressed in the second before the port closes.
    QTimer::singleShot(0, &main(), [this] { Click(main().Button_polacz); });
  };
  Click(main().Button_rozlacz);
  // Twenty ticks give the close time to finish and the queued click time to act if it were going
  // to.
  PumpTicks(20);
  EXPECT_FALSE(connectEnabled);
  // The queued click found the button disabled, so no log-in reached the closing port.
  EXPECT_EQ(FramesOf(cmdLogin).size(), 1u) << "no log-in into the closing port";
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "information:Wylogowano ze sterownika ALVO"}));
  ExpectDisconnectedDisplay();
  ExpectLoggedOutDisplay();
  LogIn();  // and once it is closed, "POŁĄCZ" opens it again
}

TEST_F(Connection, ALogInAnsweredWhileADisconnectInsideItClosesThePortFails) {
  // HeldReplies keeps the controller's answers to a command back until Release.
  test::HeldReplies held(sim);
  held.Hold(cmdLogin);
  QTimer watch;
  // The timer checks every millisecond; as soon as a log-in frame is held it releases the answer
  // and clicks disconnect in the same step, so the answer lands inside the log-out.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (held.HeldFrames() == 0) return;
    watch.stop();
    held.Release(cmdLogin);  // the answer comes inside the log-out's wait
    Click(main().Button_rozlacz);
  });
  watch.start(1);
  Click(main().Button_polacz);
  // The log-out went out and won: the late log-in answer did not leave the session logged in.
  EXPECT_FALSE(FramesOf(cmdLogout).empty());
  ExpectDisconnectedDisplay();
  ExpectLoggedOutDisplay();
  EXPECT_TRUE(presenter.boxes().contains(QStringLiteral("Wylogowano ze sterownika ALVO")));
}

// Line noise around a disconnect: a stray "t", a command byte and a length
// byte, the start of a frame that never comes.
struct LeftNoise {
  // Shown as the test case's name through PrintTo and the instantiation's name generator.
  const char* name;
  // The length byte of the half frame; its payload never follows.
  std::uint8_t length;
  bool readBeforeTheClose;  // else it waits in the device while the port is closed
};
// Lets the parameterised test print the case by its name instead of raw bytes.
void PrintTo(const LeftNoise& c, std::ostream* os) { *os << c.name; }

class Reconnect : public test::LinkStateTest, public ::testing::WithParamInterface<LeftNoise> {
 protected:
  // Joins every chunk in the simulator's write log, in order, so the check for noise sent while
  // the port is closed can look at its tail.
  Bytes WrittenToTheLine() const {
    Bytes all;
    for (const auto& chunk : sim.WriteLog()) all += chunk.bytes;
    return all;
  }
};

TEST_P(Reconnect, LogsInAtTheFirstTry) {
  const LeftNoise& c = GetParam();
  const Bytes noise = BytesOf({'t', cmdStatus, c.length});
  LogIn();
  // Sent during the log-out's box, the noise is read while the port is still open, and the wait
  // makes sure the parser has counted it as the start of a frame before the port closes.
  if (c.readBeforeTheClose) {
    // After the log-out's reply, in the second before the port closes.
    presenter.onBox = [&](const test::Shown&) {
      sim.SendNoise(noise);
      ASSERT_TRUE(PumpUntil([&] { return link().Parser.FrameStarted; })) << "the program took it for a frame";
    };
  }
  Click(main().Button_rozlacz);
  // Cleared so later boxes do not send the noise again.
  presenter.onBox = nullptr;
  ASSERT_EQ(presenter.sequence(), (QStringList{"beep", "information:Wylogowano ze sterownika ALVO"}));
  ASSERT_FALSE(main().VaComm->PortIsOpen());
  // Otherwise the noise is sent with the port closed and the test waits until it is on the line,
  // where it sits until the port is opened again.
  if (!c.readBeforeTheClose) {
    sim.SendNoise(noise);
    ASSERT_TRUE(PumpUntil([&] { return WrittenToTheLine().ends_with(noise); }));
  }

  const std::size_t logins = FramesOf(cmdLogin).size();
  presenter.clear();
  UseTheRealTick();
  Click(main().Button_polacz);
  // One more log-in frame: the half frame or the bytes left waiting must not swallow the first
  // reply and force a resend.
  EXPECT_EQ(FramesOf(cmdLogin).size(), logins + 1) << "answered at the first try";
  EXPECT_EQ(link().LoggedIn, 1);
  EXPECT_TRUE(presenter.log().empty());
  ExpectConnectedDisplay();
}

// Each length is tried at both moments, in the parser as the port closes and on the line while it
// is closed.
const LeftNoise kLeftNoise[] = {
    {"FrameOf12BegunAsThePortClosed", 12, true},
    {"FrameOf100BegunAsThePortClosed", 100, true},
    {"FrameOf12ArrivedWhileClosed", 12, false},
    {"FrameOf100ArrivedWhileClosed", 100, false},
};
// The generator gives each instance its case's name as the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Connection, Reconnect, ::testing::ValuesIn(kLeftNoise),
                         [](const auto& info) { return std::string(info.param.name); });

// The controller's answer comes while "Brak odpowiedzi" is up.
class LateAnswer : public test::LinkStateTest {
 protected:
  // The reply to the command is held until the failure box appears; the box handler then releases
  // it and pumps, with a limit of 5000, until the link records that command's reply, noting
  // whether it came while the box was up.
  void AnswerWhileTheBoxIsUp(std::uint8_t command) {
    held.Hold(command);
    presenter.onBox = [this, command](const test::Shown&) {
      held.Release(command);
      (void)PumpUntil([&] { return link().ReplyCommand == command; }, 5000);
      answeredAtTheBox = link().ReplyCommand == command;
    };
  }
  // The late answer must have arrived, yet the failure and the logged-out state stand; only one
  // beep and box are shown.
  void ExpectTheFailureStands() {
    EXPECT_TRUE(answeredAtTheBox);
    PumpTicks(20);  // the answers to the resends come in too
    EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "error:Brak odpowiedzi z Sterownika ALVO"}));
    ExpectConnectedDisplay();
    ExpectLoggedOutDisplay();
  }
  test::HeldReplies held{sim};
  bool answeredAtTheBox = false;
};

TEST_F(LateAnswer, ALogInAnsweredWhileTheBoxIsUpEndsLoggedOut) {
  AnswerWhileTheBoxIsUp(cmdLogin);
  Click(main().Button_polacz);
  ExpectTheFailureStands();
}

TEST_F(LateAnswer, APasswordChangeAnsweredWhileTheBoxIsUpEndsLoggedOutWithTheOldPassword) {
  LogIn();
  AnswerWhileTheBoxIsUp(cmdSetPassword);
  // Saves 1234 with Button1, which fails with the late answer, then closes the dialog with
  // Button2.
  WhenModalOpens([&](QWidget*) {
    Fhaslo_nowe->Edit_haslo_nowe->setFocus();
    Fhaslo_nowe->Edit_haslo_nowe->selectAll();
    QTest::keyClicks(Fhaslo_nowe->Edit_haslo_nowe, QStringLiteral("1234"));
    QTest::mouseClick(Fhaslo_nowe->Button1, Qt::LeftButton);
    QTest::mouseClick(Fhaslo_nowe->Button2, Qt::LeftButton);
  });
  Click(main().Button_zmiana_hasla);
  ExpectTheFailureStands();
  // The access code edit keeps the default because the change counted as failed.
  EXPECT_EQ(main().Edit_haslo->Text(), DefaultAccessCode()) << "the change was reported as failed";
}

TEST_F(Connection, StatusIsPolledEveryTenTicksOnlyWhileLoggedIn) {
  // Twenty-five ticks are more than two poll periods, so a poll while disconnected or merely
  // connected would show up.
  PumpTicks(25);
  EXPECT_TRUE(FramesOf(cmdStatus).empty()) << "disconnected";
  UsePassword(NotTheDefaultCode());
  Click(main().Button_polacz);
  PumpTicks(25);
  EXPECT_TRUE(FramesOf(cmdStatus).empty()) << "connected, not logged in";
  presenter.clear();
  UsePassword(test::DefaultCode());
  Click(main().Button_polacz);
  ASSERT_EQ(link().LoggedIn, 1);
  ASSERT_TRUE(PumpUntil([&] { return TicksOf(cmdStatus).size() >= 3; }));
  // Every status poll carries the single byte 'G'.
  for (const auto& poll : FramesOf(cmdStatus)) EXPECT_EQ(poll.payload, "G");
  // Ten ticks after each poll's wait ended, plus the reply's time on the line.
  const auto polls = TicksOf(cmdStatus);
  for (std::size_t i = 1; i < polls.size(); ++i) {
    EXPECT_GE(polls[i] - polls[i - 1], 10) << i;
    EXPECT_LE(polls[i] - polls[i - 1], 20) << i;
  }
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(Connection, NoPollWhileTheNewPasswordDialogIsOpen) {
  LogIn();
  // A value no real count reaches, so a handler that never ran fails the check.
  std::size_t pollsWhileOpen = 99;
  WhenModalOpens([&](QWidget*) {
    const std::size_t before = FramesOf(cmdStatus).size();
    PumpTicks(30);
    pollsWhileOpen = FramesOf(cmdStatus).size() - before;
    Fhaslo_nowe->Button2->click();
  });
  Click(main().Button_zmiana_hasla);
  EXPECT_EQ(pollsWhileOpen, 0u);
  EXPECT_EQ(link().StatusEnabled, 1) << "closing the dialog turns the view on again";
  const std::size_t before = FramesOf(cmdStatus).size();
  EXPECT_TRUE(PumpUntil([&] { return FramesOf(cmdStatus).size() > before; })) << "and the poll resumes";
}

TEST_F(Connection, PasswordChangeSucceeds) {
  LogIn();
  // Kept to check that the dialog closed and came back as the same object, not a new one.
  TFhaslo_nowe* const startup = Fhaslo_nowe;
  QString startText;
  WhenModalOpens([&](QWidget*) {
    startText = Fhaslo_nowe->Edit_haslo_nowe->Text();
    Fhaslo_nowe->Edit_haslo_nowe->setFocus();
    Fhaslo_nowe->Edit_haslo_nowe->selectAll();
    QTest::keyClicks(Fhaslo_nowe->Edit_haslo_nowe, QStringLiteral("1234"));
    QTest::mouseClick(Fhaslo_nowe->Button1, Qt::LeftButton);
  });
  Click(main().Button_zmiana_hasla);
  // The dialog opens showing the current access code.
  EXPECT_EQ(startText, DefaultAccessCode());
  const auto changes = FramesOf(cmdSetPassword);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].payload, "1234");
  // The frame a lead byte 0x54, then 0x03, the length 4, the four digits, and a last byte equal to
  // the low eight bits of the sum of the rest: 84 + 3 + 4 + 202 = 293, less 256 gives 37.
  EXPECT_NE(BytesReceived().find(BytesOf({0x54, 0x03, 0x04, '1', '2', '3', '4', 0x54 + 3 + 4 + '1' + '2' + '3' + '4' - 256})),
            Bytes::npos);
  EXPECT_EQ(presenter.sequence(), (QStringList{"information:Hasło zmienione"}));
  EXPECT_EQ(main().Edit_haslo->Text(), QStringLiteral("1234"));
  EXPECT_EQ(link().LoggedIn, 1);
  EXPECT_EQ(link().StatusEnabled, 1);
  EXPECT_TRUE(main().StatusBar->Visible());
  EXPECT_EQ(Fhaslo_nowe, startup);
  // The next log-in uses the new password.
  EXPECT_EQ(sim.WithController([](sim::TSimController& c) { return c.Password(); }), "1234");
}

TEST_F(Connection, FailedPasswordChangeThenCancelLeavesTheViewOnButNoPoll) {
  LogIn();
  SilenceCommands({cmdSetPassword});
  bool stillOpen = false;
  WhenModalOpens([&](QWidget* modal) {
    QTest::mouseClick(Fhaslo_nowe->Button1, Qt::LeftButton);
    // Recorded right after the failed save, before Button2 cancels.
    stillOpen = modal->isVisible();
    QTest::mouseClick(Fhaslo_nowe->Button2, Qt::LeftButton);
  });
  Click(main().Button_zmiana_hasla);
  EXPECT_TRUE(stillOpen) << "the dialog stays open after a failure";
  EXPECT_EQ(FramesOnceIn(cmdSetPassword, 3).size(), 3u);
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "error:Brak odpowiedzi z Sterownika ALVO"}));
  EXPECT_EQ(main().Edit_haslo->Text(), DefaultAccessCode());
  ExpectConnectedDisplay();
  ExpectLoggedOutDisplay();
  // The view is on again after the dialog, yet logged out, so twenty-five ticks bring no poll.
  EXPECT_EQ(link().StatusEnabled, 1);
  EXPECT_TRUE(main().StatusBar->Visible());
  const std::size_t polls = FramesOf(cmdStatus).size();
  PumpTicks(25);
  EXPECT_EQ(FramesOf(cmdStatus).size(), polls);
}

TEST_F(Connection, ANewPasswordNoFrameCarriesIsRefusedWithTheDialogLeftOpen) {
  LogIn();
  bool stillOpen = false;
  std::size_t refusedSends = 0;
  QStringList refusal;
  WhenModalOpens([&](QWidget* modal) {
    TEdit* edit = Fhaslo_nowe->Edit_haslo_nowe;
    edit->setFocus();
    edit->selectAll();
    // One character more than the 252 the error says a frame can carry, so the save is refused
    // before anything is sent.
    QTest::keyClicks(edit, QString(253, QLatin1Char('8')));  // the field has no length limit
    QTest::mouseClick(Fhaslo_nowe->Button1, Qt::LeftButton);
    stillOpen = modal->isVisible();
    refusedSends = FramesOf(cmdSetPassword).size();
    refusal = presenter.sequence();
    presenter.clear();
    // Backspace leaves exactly 252 characters, which the next save sends whole.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::mouseClick(Fhaslo_nowe->Button1, Qt::LeftButton);
  });
  Click(main().Button_zmiana_hasla);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(refusedSends, 0u);
  EXPECT_EQ(refusal, (QStringList{"beep", QStringLiteral("error:Nie można wysłać pola „Nowe haslo”\nTekst może mieć "
                                                         "do 252 znaków, ten ma 253")}));
  // One shorter is a frame's worth, and goes whole.
  const auto changes = FramesOf(cmdSetPassword);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].payload, Bytes(252, '8'));
  EXPECT_EQ(presenter.sequence(), (QStringList{"information:Hasło zmienione"}));
  EXPECT_EQ(link().LoggedIn, 1);
}

TEST_F(Connection, ALogInWithAnAccessPasswordNoFrameCarriesSaysSo) {
  // Only a hand-made file gives the access password field this much.
  main().Edit_haslo->SetText(QString(253, QLatin1Char('5')));
  // The password fails its length check after the port has opened, so the display is connected but
  // no log-in frame goes out.
  Click(main().Button_polacz);
  EXPECT_TRUE(FramesOf(cmdLogin).empty());
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", QStringLiteral("error:Nie można wysłać pola „HASŁO”\n"
                                                                      "Tekst może mieć do 252 znaków, ten ma 253")}));
  ExpectConnectedDisplay();
  ExpectLoggedOutDisplay();
}

TEST_F(Connection, EnterOnAFocusedButtonClicksIt) {
  // In an edit Enter clicks nothing: no window has a default button.
  main().Edit_haslo->setFocus();
  QApplication::processEvents();
  QTest::keyClick(main().Edit_haslo, Qt::Key_Return);
  PumpTicks(3);
  EXPECT_TRUE(FramesOf(cmdLogin).empty());

  // Tab moves focus from the edit to the connect button, which is asserted before Return is
  // pressed on it.
  QTest::keyClick(main().Edit_haslo, Qt::Key_Tab);
  ASSERT_TRUE(main().Button_polacz->hasFocus());
  QTest::keyClick(main().Button_polacz, Qt::Key_Return);
  EXPECT_EQ(link().LoggedIn, 1) << "\"POŁĄCZ\"";

  main().ButtonResetlimit->setFocus();
  // The keypad's Enter clicks a focused button as Return does.
  QTest::keyClick(main().ButtonResetlimit, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(PumpUntil([&] { return FramesOf(cmdResetCounters).size() == 1; })) << "\"Zeruj liczniki\"";

  // The save button gets focus and Return inside the dialog, which sends one password change and
  // shows one box.
  WhenModalOpens([](QWidget*) {
    Fhaslo_nowe->Button1->setFocus();
    QTest::keyClick(Fhaslo_nowe->Button1, Qt::Key_Return);
  });
  Click(main().Button_zmiana_hasla);
  EXPECT_EQ(FramesOf(cmdSetPassword).size(), 1u) << "\"Zapisz\"";
  EXPECT_EQ(presenter.boxes(), QStringList{QStringLiteral("Hasło zmienione")});

  bool stuck = false;
  // The about box must open with its OK focused; keypad Enter should close it, and if it does not,
  // the three-second timer closes it and sets stuck.
  WhenModalOpens([&](QWidget* box) {
    EXPECT_TRUE(FInfo->Button1->hasFocus());
    QTest::keyClick(FInfo->Button1, Qt::Key_Enter, Qt::KeypadModifier);
    QTimer::singleShot(3000, box, [&stuck] {
      stuck = true;
      FInfo->Close();
    });
  });
  main().Oprogramie1->trigger();
  EXPECT_FALSE(stuck) << "the about box's OK";
}

TEST_F(Connection, CancelAloneSendsNothing) {
  LogIn();
  const std::size_t frames = FrameCount();
  WhenModalOpens([&](QWidget*) { QTest::mouseClick(Fhaslo_nowe->Button2, Qt::LeftButton); });
  Click(main().Button_zmiana_hasla);
  EXPECT_EQ(FrameCount(), frames);
  EXPECT_EQ(link().StatusEnabled, 1);
  EXPECT_EQ(link().LoggedIn, 1);
}

TEST_F(Connection, RestartWritesExactlyItsFrame) {
  LogIn();
  // Hold the status poll back so the line carries the restart alone.
  link().LoggedIn = 0;
  const std::size_t before = BytesReceived().size();
  Click(main().ButtonRestart);
  // Five bytes is the restart frame's whole length.
  ASSERT_TRUE(PumpUntil([&] { return BytesReceived().size() >= before + 5; }));
  PumpTicks(5);  // anything after it would be in by now
  // The last byte follows the same sum rule as the password frame: 84 + 255 + 1 + 66 = 406, less
  // 256 gives 150, which is 0x96.
  EXPECT_EQ(BytesReceived().substr(before), BytesOf({0x54, 0xFF, 0x01, 0x42, 0x96}));
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(Connection, StatusPollGoesOnAfterARestart) {
  LogIn();
  // The restart must not end the session: polls keep coming and LoggedIn stays set.
  Click(main().ButtonRestart);
  const std::size_t polls = FramesOf(cmdStatus).size();
  EXPECT_TRUE(PumpUntil([&] { return FramesOf(cmdStatus).size() > polls; }));
  EXPECT_EQ(link().LoggedIn, 1);
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(Connection, FirmwareButtonOpensItsDialogWithTheViewOff) {
  Click(main().Button_polacz);
  int statusWhileOpen = -1;
  // StatusEnabled is read while the firmware dialog is modal, then the dialog is closed so the
  // click returns.
  WhenModalOpens([&](QWidget* modal) {
    statusWhileOpen = link().StatusEnabled;
    EXPECT_EQ(modal, Fboot);
    Fboot->Close();
  });
  Click(main().ButtonFirmware);
  EXPECT_EQ(statusWhileOpen, 0);
  EXPECT_EQ(link().StatusEnabled, 1) << "its close turns the view on again";
}

}  // namespace
}  // namespace alvo
