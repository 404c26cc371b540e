// An exchange started by the user while another one waits for its reply:
// it runs to its end inside that wait, and the outer wait goes on with its
// own request and sees its own reply.
#include "app/link_state_checks.h"
#include "support/held_replies.h"

namespace alvo {
namespace {

class NestedExchange : public test::LinkStateTest {
 protected:
  // Clicks "Zmiana hasła" as soon as the controller has the first status
  // poll; its answer is held until the dialog is up, so that the click is
  // handled inside that poll's wait.
  void ChangePasswordDuringTheNextPoll() {
    held.Hold(cmdStatus);
    const auto dispatch = link().HandleReply;
    link().HandleReply = [this, dispatch](std::uint8_t command, const Bytes& payload) {
      dispatch(command, payload);
      if (command == cmdStatus) statusReplied = true;
    };
    QTimer* watch = new QTimer(&main());
    QObject::connect(watch, &QTimer::timeout, [this, watch] {
      if (held.HeldFrames() == 0) return;
      watch->stop();
      Click(main().Button_zmiana_hasla);
    });
    watch->start(1);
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
      Fhaslo_nowe->Edit_haslo_nowe->setFocus();
      Fhaslo_nowe->Edit_haslo_nowe->selectAll();
      QTest::keyClicks(Fhaslo_nowe->Edit_haslo_nowe, password);
      QTest::mouseClick(Fhaslo_nowe->Button1, Qt::LeftButton);
    });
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
  PumpTicks(25);  // the poll's wait has ended; polls go on
  EXPECT_EQ(FramesOf(cmdSetPassword).size(), 1u) << "the new password was written once, never resent for the poll";
  EXPECT_EQ(presenter.sequence(), (QStringList{"information:Hasło zmienione"}));
  EXPECT_EQ(main().Edit_haslo->Text(), QStringLiteral("1234"));
  EXPECT_EQ(link().LoggedIn, 1);
  EXPECT_EQ(sim.WithController([](sim::TSimController& c) { return c.Password(); }), "1234");
  EXPECT_GE(FramesOf(cmdStatus).size(), 2u);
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
  EXPECT_EQ(FramesOf(cmdStatus).size(), 3u) << "the poll and its two resends";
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
    Fhaslo_nowe->Edit_haslo_nowe->setFocus();
    Fhaslo_nowe->Edit_haslo_nowe->selectAll();
    QTest::keyClicks(Fhaslo_nowe->Edit_haslo_nowe, QStringLiteral("1234"));
    QTest::mouseClick(Fhaslo_nowe->Button1, Qt::LeftButton);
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
  PumpTicks(25);
  EXPECT_GT(FramesOf(cmdStatus).size(), polls) << "the polls go on";
}

}  // namespace
}  // namespace alvo
