// What the user does while an exchange waits for its reply: an exchange
// started then runs to its end inside that wait, and the outer wait goes on
// with its own request and sees its own reply; the new-password dialog stays
// up until its own wait has ended; a box asked for then opens once the wait
// has ended, so the status poll goes on behind it.
#include "app/link_state_checks.h"
#include "support/held_replies.h"

namespace alvo {
namespace {

class NestedExchange : public test::LinkStateTest {
 protected:
  // Runs `action` once the controller has the next frame of `command`, whose
  // answer is held until the test lets it go: the action runs inside that
  // request's wait.
  void WhenHeld(std::uint8_t command, std::function<void()> action) {
    held.WhenHeld(command, &main(), std::move(action));
  }
  // Clicks "Zmiana hasła" as soon as the controller has the first status
  // poll; its answer is held until the dialog is up, so that the click is
  // handled inside that poll's wait.
  void ChangePasswordDuringTheNextPoll() {
    const auto dispatch = link().HandleReply;
    link().HandleReply = [this, dispatch](std::uint8_t command, const Bytes& payload) {
      dispatch(command, payload);
      if (command == cmdStatus) statusReplied = true;
    };
    WhenHeld(cmdStatus, [this] { Click(main().Button_zmiana_hasla); });
  }
  // In the dialog: types the new password and presses "Zapisz", after
  // keeping the dialog open for `ticks`.
  void InTheDialogSave(const QString& password, int ticks = 0) {
    WhenModalOpens([this, password, ticks](QWidget*) {
      wasInsidePoll = link().LinkBusy == 1;
      held.Release(cmdStatus);
      // The poll's reply first, on its own: two replies read in one piece
      // are one reply to the link.
      if (!statusSilent) (void)PumpUntil([this] { return statusReplied; });
      PumpTicks(ticks);
      TypeAndSave(password);
    });
  }
  static void TypeAndSave(const QString& password) {
    Fhaslo_nowe->Edit_haslo_nowe->setFocus();
    Fhaslo_nowe->Edit_haslo_nowe->selectAll();
    QTest::keyClicks(Fhaslo_nowe->Edit_haslo_nowe, password);
    QTest::mouseClick(Fhaslo_nowe->Button1, Qt::LeftButton);
  }
  // A click as the desktop delivers it, which a modal window keeps from the others.
  static void ClickThroughTheWindow(QWidget* control) {
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(window, control->rect().center()));
  }
  // "ROZŁĄCZ", then "POŁĄCZ" with the password the window holds.
  void ReconnectLogsIn() {
    presenter.clear();
    Click(main().Button_rozlacz);
    ASSERT_FALSE(main().VaComm->PortIsOpen());
    Click(main().Button_polacz);
    EXPECT_EQ(link().LoggedIn, 1);
    EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "information:Wylogowano ze sterownika ALVO"}));
  }
  std::string ControllerPassword() {
    return sim.WithController([](sim::TSimController& c) { return c.Password(); });
  }
  // The polls the controller receives while the program counts `ticks` of
  // its own, or until two have come.
  std::size_t PollsWithin(int ticks) {
    const std::size_t before = FramesOf(cmdStatus).size();
    const long long end = main().Timer->TicksHandled() + ticks;
    (void)PumpUntil([&] { return FramesOf(cmdStatus).size() >= before + 2 || main().Timer->TicksHandled() >= end; },
                    30000);
    return FramesOf(cmdStatus).size() - before;
  }
  // The line's bytes from the controller's first frame of `command` on.
  Bytes ReceivedFromFirst(std::uint8_t command) {
    const auto chunks = sim.ChunkLog();
    const auto frames = FramesOf(command);
    Bytes all;
    for (const auto& c : chunks)
      if (!frames.empty() && c.time >= frames.front().time) all += c.bytes;
    return all;
  }

  test::HeldReplies held{sim};
  bool wasInsidePoll = false;
  bool clicked = false;
  bool statusSilent = false;
  bool statusReplied = false;
};

TEST_F(NestedExchange, PasswordChangeInsideTheStatusPollSucceedsAndThePollToo) {
  LogIn();
  ChangePasswordDuringTheNextPoll();
  InTheDialogSave(QStringLiteral("1234"));
  ASSERT_TRUE(PumpUntil([&] { return presenter.boxes().contains(QStringLiteral("Hasło zmienione")); }));
  EXPECT_TRUE(wasInsidePoll) << "the dialog opened inside the poll's wait";
  PumpTicks(25);  // the poll's wait has ended
  EXPECT_EQ(FramesOf(cmdSetPassword).size(), 1u) << "the new password was written once, never resent for the poll";
  EXPECT_EQ(presenter.sequence(), (QStringList{"information:Hasło zmienione"}));
  EXPECT_EQ(main().Edit_haslo->Text(), QStringLiteral("1234"));
  EXPECT_EQ(link().LoggedIn, 1);
  EXPECT_EQ(sim.WithController([](sim::TSimController& c) { return c.Password(); }), "1234");
  EXPECT_TRUE(PumpUntil([&] { return FramesOf(cmdStatus).size() >= 2; })) << "polls go on";
}

TEST_F(NestedExchange, AnOuterWaitResendsItsOwnRequestAfterAnInnerExchange) {
  LogIn();
  SilenceCommands({cmdStatus});
  statusSilent = true;
  ChangePasswordDuringTheNextPoll();
  // Long enough for the poll's first try to run out while the dialog is open.
  InTheDialogSave(QStringLiteral("1234"), 15);
  ASSERT_TRUE(PumpUntil([&] { return link().LoggedIn == 0; }, 5000));
  EXPECT_EQ(FramesOf(cmdSetPassword).size(), 1u);
  EXPECT_EQ(FramesOnceIn(cmdStatus, 3).size(), 3u) << "the poll and its two resends";
  // After the password frame only status frames went out.
  const Bytes status = BytesOf({0x54, 0xFD, 0x01, 0x47, 0x99});
  const Bytes after = ReceivedFromFirst(cmdStatus);
  const std::size_t password = after.find(Bytes("\x54\x03\x04", 3));
  ASSERT_NE(password, Bytes::npos);
  EXPECT_EQ(after.substr(password + 4 + 4), status + status);
  EXPECT_EQ(presenter.sequence(), (QStringList{"information:Hasło zmienione", "beep",
                                               "error:Brak odpowiedzi z Sterownika ALVO"}));
}

TEST_F(NestedExchange, PasswordChangeClickedWhileAStatusReplyIsDispatchedSucceeds) {
  LogIn();
  // Queued as the status reply reaches the dispatcher, the click runs in the
  // dispatcher's own pump, before the reply is applied.
  int dispatching = 0;
  bool insideDispatch = false;
  const auto dispatch = link().HandleReply;
  link().HandleReply = [&, dispatch](std::uint8_t command, const Bytes& payload) {
    if (command == cmdStatus && !clicked) {
      clicked = true;
      QMetaObject::invokeMethod(qApp, [this] { Click(main().Button_zmiana_hasla); }, Qt::QueuedConnection);
    }
    ++dispatching;
    dispatch(command, payload);
    --dispatching;
  };
  WhenModalOpens([&](QWidget* modal) {
    insideDispatch = dispatching > 0;
    TypeAndSave(QStringLiteral("1234"));
    if (modal->isVisible()) QTest::mouseClick(Fhaslo_nowe->Button2, Qt::LeftButton);  // it failed
  });
  ASSERT_TRUE(PumpUntil([&] { return !presenter.log().empty() && dispatching == 0; }, 5000));
  EXPECT_TRUE(insideDispatch);
  EXPECT_EQ(presenter.sequence(), (QStringList{"information:Hasło zmienione"}));
  EXPECT_EQ(FramesOf(cmdSetPassword).size(), 1u);
  EXPECT_EQ(main().Edit_haslo->Text(), QStringLiteral("1234")) << "the next log-in uses the new password";
  EXPECT_EQ(link().LoggedIn, 1);
  EXPECT_EQ(sim.WithController([](sim::TSimController& c) { return c.Password(); }), "1234");
  const std::size_t polls = FramesOf(cmdStatus).size();
  EXPECT_TRUE(PumpUntil([&] { return FramesOf(cmdStatus).size() > polls; })) << "the polls go on";
}

TEST_F(NestedExchange, ACharacterTypedDuringThePasswordChangeIsNotKept) {
  LogIn();
  WhenHeld(cmdSetPassword, [this] {
    QTest::keyClick(Fhaslo_nowe->Edit_haslo_nowe, Qt::Key_5);
    held.Release(cmdSetPassword);
  });
  WhenModalOpens([](QWidget*) { TypeAndSave(QStringLiteral("1234")); });
  Click(main().Button_zmiana_hasla);
  EXPECT_EQ(presenter.sequence(), (QStringList{"information:Hasło zmienione"}));
  EXPECT_EQ(ControllerPassword(), "1234");
  EXPECT_EQ(main().Edit_haslo->Text(), QStringLiteral("1234")) << "what was sent";
  ReconnectLogsIn();
}

TEST_F(NestedExchange, APasswordDialogClosedDuringItsWaitClosesWhenTheWaitEnds) {
  const struct {
    const char* how;
    std::function<void(TFhaslo_nowe&)> close;
  } ways[] = {
      {"Anuluj", [](TFhaslo_nowe& dialog) { QTest::mouseClick(dialog.Button2, Qt::LeftButton); }},
      {"close button", [](TFhaslo_nowe& dialog) { dialog.windowHandle()->close(); }},
  };
  LogIn();
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    presenter.clear();
    TFhaslo_nowe* first = nullptr;
    int closes = 0;
    bool upAfterTheClose = false;
    bool secondOpened = false;
    WhenModalOpens([&](QWidget*) {
      first = Fhaslo_nowe;
      first->OnClose = [&, onClose = first->OnClose](QObject* sender, TCloseAction& action) {
        ++closes;
        onClose(sender, action);
      };
      TypeAndSave(QStringLiteral("1111"));
    });
    WhenHeld(cmdSetPassword, [&] {
      way.close(*first);
      upAfterTheClose = first->isVisible() && QApplication::activeModalWidget() == first;
      // "Zmiana hasła" again, with the first change still waiting.
      QTimer second;
      QObject::connect(&second, &QTimer::timeout, [&] {
        if (Fhaslo_nowe == first || !Fhaslo_nowe->isVisible()) return;
        second.stop();
        secondOpened = true;
        held.Release(cmdSetPassword);
        TypeAndSave(QStringLiteral("2222"));
      });
      second.start(1);
      ClickThroughTheWindow(main().Button_zmiana_hasla);
      second.stop();
      held.Release(cmdSetPassword);
    });
    Click(main().Button_zmiana_hasla);
    EXPECT_TRUE(upAfterTheClose) << "the dialog stays up while its wait runs";
    EXPECT_FALSE(secondOpened) << "the main window took input during the wait";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(presenter.sequence(), (QStringList{"information:Hasło zmienione"}));
    EXPECT_EQ(QString::fromStdString(ControllerPassword()), main().Edit_haslo->Text());
    EXPECT_EQ(link().LoggedIn, 1);
    EXPECT_EQ(link().StatusEnabled, 1);

    // The second change, once the first dialog has gone.
    WhenModalOpens([](QWidget*) { TypeAndSave(QStringLiteral("2222")); });
    Click(main().Button_zmiana_hasla);
    EXPECT_EQ(ControllerPassword(), "2222");
    EXPECT_EQ(main().Edit_haslo->Text(), QStringLiteral("2222"));
    ReconnectLogsIn();
  }
}

TEST_F(NestedExchange, ThePollGoesOnBehindABoxAskedForWhileAPollWaits) {
  const struct {
    const char* box;
    std::function<void(TMain&)> ask;
    bool fileDialog;
  } boxes[] = {
      {"O programie", [](TMain& m) { m.Oprogramie1->trigger(); }, false},
      {"toolbar, open", [](TMain& m) { QTest::mouseClick(m.SpeedButton2, Qt::LeftButton); }, true},
      {"toolbar, save", [](TMain& m) { QTest::mouseClick(m.SpeedButton1, Qt::LeftButton); }, true},
      {"Plik, Odczyt", [](TMain& m) { m.Odczyt1->trigger(); }, true},
      {"Plik, Zapis", [](TMain& m) { m.Zapis1->trigger(); }, true},
  };
  LogIn();
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.box);
    bool shut = false;
    std::size_t pollsWhileUp = 0;
    const auto whileUp = [&] {
      held.Release(cmdStatus);
      // Polls fall due ten ticks after each one has been answered.
      pollsWhileUp = PollsWithin(100);
      shut = true;
    };
    presenter.onFileDialog = nullptr;
    if (box.fileDialog) {
      presenter.onFileDialog = [&](const test::Shown&) { whileUp(); };
    } else {
      WhenModalOpens([&](QWidget*) {
        whileUp();
        FInfo->Button1->click();
      });
    }
    WhenHeld(cmdStatus, [&] {
      box.ask(main());
      held.Release(cmdStatus);
    });
    ASSERT_TRUE(PumpUntil([&] { return shut; }, 30000));
    EXPECT_GE(pollsWhileUp, 2u);
  }
  presenter.onFileDialog = nullptr;
  EXPECT_EQ(link().LoggedIn, 1);
  EXPECT_TRUE(presenter.boxes().isEmpty()) << presenter.boxes().join(u',').toStdString();
}

}  // namespace
}  // namespace alvo
