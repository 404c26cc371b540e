// Requests, waits and resends through the real serial component, over a
// pseudo-terminal, against the simulated controller.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "link/device_link.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "sim/pty_server.h"
#include "support/frame_ticks.h"
#include "support/held_replies.h"
#include "support/instant_line.h"
#include "support/qt_printers.h"
#include "support/recording_presenter.h"

namespace alvo {
namespace {

using sim::TPtyServer;
using sim::TReceivedFrame;

constexpr int kTickMs = 10;

struct Reply {
  std::uint8_t command;
  Bytes payload;
  std::uint8_t linkBusy;
  bool operator==(const Reply&) const = default;
};

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() { TApplication::SetTickMilliseconds(kTickMs); }
  ~LinkTest() override { TApplication::SetTickMilliseconds(100); }

  void SetUp() override {
    comm.SetDeviceName(QString::fromStdString(sim.SlavePath()));
    comm.OnRxChar = [this](QObject*, int) { link.VaCommRxChar(); };
    timer.SetInterval(100);
    timer.OnTimer = [this](QObject*) { link.TimerTimer(); };
    link.HandleReply = [this](std::uint8_t c, const Bytes& p) { replies.push_back({c, p, link.LinkBusy}); };
    link.SetLoggedOut = [this] { ++loggedOut; };
    frameTicks.Watch(sim, timer);
    comm.OpenPort();
  }
  void TearDown() override {
    sim.Stop();  // no frame observer runs once the fixture goes
    EXPECT_EQ(sim.Failure(), "") << "the simulated controller stopped serving";
    comm.ClosePort();
  }

  std::vector<long long> TicksOf(std::uint8_t command) { return frameTicks.Of(command); }

  // Pumps messages until the predicate holds or a time that only a fault
  // exceeds has passed.
  template <class Predicate>
  bool PumpUntil(Predicate done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) Application.HandleMessage();
    return done();
  }
  // The frames of the command once the controller has read `count` of them:
  // a program that gave up wrote its last try a wait before, but a loaded
  // machine may hold the controller up longer than that.
  std::vector<TReceivedFrame> FramesOnceIn(std::uint8_t command, std::size_t count) {
    (void)PumpUntil([&] { return FramesOf(command).size() >= count; });
    return FramesOf(command);
  }

  std::vector<TReceivedFrame> FramesOf(std::uint8_t command) const {
    std::vector<TReceivedFrame> out;
    for (const auto& f : sim.FrameLog())
      if (f.command == command) out.push_back(f);
    return out;
  }
  void SilenceCommands(std::set<std::uint8_t> commands) {
    auto options = sim.ControllerOptions();
    options.silentCommands = std::move(commands);
    sim.SetControllerOptions(options);
  }
  // Pumps messages the way a wait does, for a span of real time.
  void PumpFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) Application.HandleMessage();
  }

  TPtyServer sim{test::InstantLine()};
  TVaComm comm;
  TTimer timer;
  DeviceLink link{comm};
  test::RecordingPresenter presenter;
  test::FrameTicks frameTicks;
  std::vector<Reply> replies;
  int loggedOut = 0;
};

TEST_F(LinkTest, StatusRequestIsTheExactFrame) {
  link.SendFrame(cmdStatus, "G");
  EXPECT_EQ(link.TxFrame, BytesOf({0x54, 0xFD, 0x01, 0x47, 0x99}));
  EXPECT_EQ(link.ReplyCommand, 0);
  EXPECT_EQ(link.ReplyData, Bytes());
  EXPECT_EQ(link.LinkBusy, 0);
  EXPECT_EQ(link.PollTicks, 0);
  ASSERT_TRUE(link.WaitReply(kReplyWait, cmdStatus));
  const auto chunks = sim.ChunkLog();
  Bytes received;
  for (const auto& c : chunks) received += c.bytes;
  EXPECT_EQ(received, BytesOf({0x54, 0xFD, 0x01, 0x47, 0x99}));
}

TEST_F(LinkTest, AnsweredRequestIsWrittenOnce) {
  link.SendFrame(cmdLogin, "5927");
  ASSERT_TRUE(link.WaitReply(kReplyWait, cmdLogin));
  EXPECT_EQ(FramesOf(cmdLogin).size(), 1u);
  EXPECT_EQ(link.ReplyCommand, cmdLogin);
  EXPECT_EQ(link.ReplyData, "T3");
  EXPECT_EQ(replies, (std::vector<Reply>{{cmdLogin, "T3", 0}}));
  EXPECT_EQ(link.LinkBusy, 0);
  EXPECT_EQ(link.PollTicks, 0);
  EXPECT_TRUE(presenter.log().empty());
  EXPECT_EQ(loggedOut, 0);
}

TEST_F(LinkTest, SilentControllerGetsThreeIdenticalFramesThenOneBeepAndOneBox) {
  SilenceCommands({cmdLogout});
  // The tick that begins each try, counted where the program counts them: a
  // stamp taken as the controller receives the frame lags on a loaded machine.
  std::vector<long long> tries;
  timer.OnTimer = [&](QObject*) {
    if (link.ReplyTimeout == kReplyWait) tries.push_back(timer.TicksHandled());
    link.TimerTimer();
  };
  link.SendFrame(cmdLogout, "W");
  EXPECT_FALSE(link.WaitReply(kReplyWait, cmdLogout));
  EXPECT_EQ(FramesOnceIn(cmdLogout, 3).size(), 3u);
  Bytes all;
  for (const auto& c : sim.ChunkLog()) all += c.bytes;
  EXPECT_EQ(all, link.TxFrame + link.TxFrame + link.TxFrame) << "the same bytes each time";
  // Each try waits ten ticks; a pass that handles the last tick late starts the next one a tick late.
  ASSERT_EQ(tries.size(), 3u);
  for (std::size_t i = 1; i < tries.size(); ++i) {
    EXPECT_GE(tries[i] - tries[i - 1], 10) << i;
    EXPECT_LE(tries[i] - tries[i - 1], 11) << i;
  }
  EXPECT_EQ(presenter.sequence(), (QStringList{QStringLiteral("beep"),
                                               QStringLiteral("error:Brak odpowiedzi z Sterownika ALVO")}));
  EXPECT_EQ(loggedOut, 1);
  EXPECT_EQ(link.LinkBusy, 0);
  EXPECT_EQ(link.PollTicks, 0);
}

TEST_F(LinkTest, AWaitEndsWhenThePortClosesUnderIt) {
  SilenceCommands({cmdLogin});
  link.SendFrame(cmdLogin, "5927");
  QTimer::singleShot(3 * kTickMs, &comm, [this] { comm.ClosePort(); });
  EXPECT_FALSE(link.WaitReply(kReplyWait, cmdLogin));
  PumpFor(30 * kTickMs);
  EXPECT_EQ(FramesOf(cmdLogin).size(), 1u) << "no resend into a closed port";
  EXPECT_TRUE(presenter.log().empty()) << "whoever closed the port reports it";
  EXPECT_EQ(loggedOut, 1);
  EXPECT_EQ(link.LinkBusy, 0);
}

TEST_F(LinkTest, AWaitInsideAnotherKeepsEachOnItsOwnRequestAndReply) {
  // The outer reply arrives while the inner exchange waits for its own: the
  // line is held until each step has happened, not for a guessed time.
  test::HeldReplies held(sim);
  held.Hold(cmdLogin);
  link.HandleReply = [&](std::uint8_t c, const Bytes& p) {
    replies.push_back({c, p, link.LinkBusy});
    if (c == cmdStatus) held.Release(cmdLogin);
  };
  bool inner = false;
  // Once the controller holds the status request: the log-in then comes in
  // a read of its own, and the status reply can go out before it.
  held.WhenHeld(cmdStatus, &comm, [&] {
    link.SendFrame(cmdLogin, "5927");
    held.Release(cmdStatus);
    inner = link.WaitReply(kReplyWait, cmdLogin);
    EXPECT_EQ(link.ReplyData, "T3");
    EXPECT_EQ(link.LinkBusy, 1) << "the outer exchange still holds the link";
  });
  EXPECT_TRUE(link.SendAndWait(cmdStatus, "G", kReplyWait));
  EXPECT_TRUE(inner);
  EXPECT_EQ(link.ReplyCommand, cmdStatus);
  EXPECT_EQ(link.ReplyData.size(), 18u) << "the outer caller reads its own reply";
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].command, cmdStatus) << "the outer reply came during the inner wait";
  EXPECT_EQ(FramesOf(cmdStatus).size(), 1u);
  EXPECT_EQ(FramesOf(cmdLogin).size(), 1u);
  EXPECT_EQ(link.LinkBusy, 0);
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(LinkTest, OneReplyEndsOneWaitTheOldestOfTwoForTheSameCommand) {
  test::HeldReplies held(sim);
  held.Hold(cmdLogin);
  std::size_t repliesWhenTheInnerEnded = 0;
  bool inner = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (held.HeldFrames() == 0) return;
    watch.stop();
    // The same request again, as a second click would, while the first waits.
    link.SendFrame(cmdLogin, "5927");
    held.Release(cmdLogin);
    inner = link.WaitReply(kReplyWait, cmdLogin);
    repliesWhenTheInnerEnded = replies.size();
  });
  watch.start(1);
  link.SendFrame(cmdLogin, "5927");
  EXPECT_TRUE(link.WaitReply(kReplyWait, cmdLogin));
  EXPECT_TRUE(inner);
  EXPECT_GE(repliesWhenTheInnerEnded, 2u) << "the first reply answered the first request only";
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(LinkTest, AnExchangeStartedInsideTheDispatchOfAReplyGetsItsReply) {
  // As a click or a tick run by the dispatcher's pump would.
  bool inner = false;
  int depth = 0, innerDepth = 0;
  link.HandleReply = [&](std::uint8_t c, const Bytes& p) {
    ++depth;
    replies.push_back({c, p, link.LinkBusy});
    if (c == cmdLogin && replies.size() == 1) {
      Application.ProcessMessages();
      inner = link.SendAndWait(cmdStatus, "G", kReplyWait);
    }
    if (c == cmdStatus) innerDepth = depth;
    --depth;
  };
  link.SendFrame(cmdLogin, "5927");
  EXPECT_TRUE(link.WaitReply(kReplyWait, cmdLogin));
  EXPECT_TRUE(inner);
  EXPECT_EQ(innerDepth, 2) << "received inside the dispatch of the first";
  EXPECT_EQ(link.ReplyData, "T3") << "the outer caller reads its own reply";
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].command, cmdLogin);
  EXPECT_EQ(replies[1].command, cmdStatus);
  EXPECT_EQ(FramesOf(cmdStatus).size(), 1u);
  EXPECT_EQ(FramesOf(cmdLogin).size(), 1u);
  EXPECT_TRUE(presenter.log().empty());
  EXPECT_EQ(loggedOut, 0);
}

TEST_F(LinkTest, AReplyThatComesWhileTheNoReplyBoxIsUpLeavesTheWaitFailed) {
  test::HeldReplies held(sim);
  held.Hold(cmdLogin);
  presenter.onBox = [&](const test::Shown&) {
    held.Release(cmdLogin);
    QElapsedTimer clock;
    clock.start();
    while (replies.empty() && clock.elapsed() < 5000) Application.HandleMessage();
  };
  link.SendFrame(cmdLogin, "5927");
  EXPECT_FALSE(link.WaitReply(kReplyWait, cmdLogin));
  ASSERT_FALSE(replies.empty()) << "the reply came while the box was up";
  EXPECT_EQ(replies.front().command, cmdLogin) << "and was dispatched like any other";
  EXPECT_EQ(loggedOut, 1);
  EXPECT_EQ(presenter.sequence(), (QStringList{QStringLiteral("beep"),
                                               QStringLiteral("error:Brak odpowiedzi z Sterownika ALVO")}));
  // The controller reads the resends only once it has let the first answer go.
  EXPECT_EQ(FramesOnceIn(cmdLogin, 3).size(), 3u);
}

TEST_F(LinkTest, SilentLimitsReadIsNotReportedButStillLogsOut) {
  SilenceCommands({80});
  link.SendFrame(80, "T");
  EXPECT_FALSE(link.WaitReply(kReplyWait, 80));
  EXPECT_EQ(FramesOnceIn(80, 3).size(), 3u);
  EXPECT_TRUE(presenter.log().empty()) << "no beep and no box";
  EXPECT_EQ(loggedOut, 1);
}

TEST_F(LinkTest, ReplyWithAnotherCommandDoesNotEndTheWait) {
  link.SendFrame(cmdLogin, "5927");
  // Each resent log-in is answered, but the wait is for another command.
  EXPECT_FALSE(link.WaitReply(kReplyWait, cmdSetPassword));
  EXPECT_EQ(FramesOnceIn(cmdLogin, 3).size(), 3u);
  (void)PumpUntil([&] { return replies.size() >= 3; });
  ASSERT_EQ(replies.size(), 3u) << "every reply is still dispatched";
  for (const auto& r : replies) EXPECT_EQ(r.command, cmdLogin);
  EXPECT_EQ(loggedOut, 1);
}

TEST_F(LinkTest, WrongSumCountsAsNoReply) {
  auto options = sim.ControllerOptions();
  options.badSumCommands = {cmdLogin};
  sim.SetControllerOptions(options);
  link.SendFrame(cmdLogin, "5927");
  EXPECT_FALSE(link.WaitReply(kReplyWait, cmdLogin));
  EXPECT_EQ(FramesOnceIn(cmdLogin, 3).size(), 3u);
  EXPECT_TRUE(replies.empty());
  EXPECT_EQ(link.ReplyCommand, 0);
}

TEST_F(LinkTest, RepliesSplitIntoBytesOrBehindNoiseArriveWhole) {
  auto line = sim.LineOptions();
  line.split = true;
  line.noiseBytes = 5;
  sim.SetLineOptions(line);
  link.SendFrame(cmdLogin, "1111");
  ASSERT_TRUE(link.WaitReply(kReplyWait, cmdLogin));
  EXPECT_EQ(link.ReplyData, "N3") << "a wrong password is answered too";
  EXPECT_EQ(FramesOf(cmdLogin).size(), 1u);
}

TEST_F(LinkTest, SendAndWaitHoldsTheLinkBusyThroughItsWait) {
  ASSERT_TRUE(link.SendAndWait(cmdStatus, "G", kReplyWait));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].linkBusy, 1);
  EXPECT_EQ(replies[0].payload.size(), 18u);
  EXPECT_EQ(link.LinkBusy, 0);
  EXPECT_EQ(link.PollTicks, 0);
}

TEST_F(LinkTest, APayloadNoFrameCanCarryChangesNothing) {
  link.SendFrame(cmdStatus, "G");
  const Bytes before = link.TxFrame;
  EXPECT_THROW(link.SendFrame(cmdSetPassword, Bytes(253, '1')), EFramePayloadTooLong);
  EXPECT_THROW(link.SendAndWait(cmdSetPassword, Bytes(300, '1'), kReplyWait), EFramePayloadTooLong);
  EXPECT_EQ(link.TxFrame, before);
  EXPECT_EQ(link.LinkBusy, 0);
}

TEST_F(LinkTest, AHeldActionRunsOnceTheLastHoldIsReleasedAndNoWaitRuns) {
  std::vector<int> ran;
  link.HoldKeptActions();
  link.WhenNoWaitRuns(nullptr, [&] { ran.push_back(1); });
  link.HoldKeptActions();
  link.ReleaseKeptActions();
  PumpFor(5 * kTickMs);
  EXPECT_TRUE(ran.empty()) << "one hold still stands";
  // Released inside a wait: the wait's end lets it run.
  bool ranInTheWait = false;
  link.HandleReply = [&](std::uint8_t, const Bytes&) {
    link.ReleaseKeptActions();
    ranInTheWait = !ran.empty();
  };
  link.SendFrame(cmdStatus, "G");
  ASSERT_TRUE(link.WaitReply(kReplyWait, cmdStatus));
  EXPECT_FALSE(ranInTheWait);
  EXPECT_TRUE(ran.empty()) << "runs from the event loop, not inside the wait's caller";
  PumpFor(5 * kTickMs);
  EXPECT_EQ(ran, std::vector<int>{1});
  link.WhenNoWaitRuns(nullptr, [&] { ran.push_back(2); });
  EXPECT_EQ(ran, (std::vector<int>{1, 2})) << "nothing holds it any more";
}

TEST_F(LinkTest, ALoneByteIsTheLastReceivedCharacter) {
  link.SendFrame(cmdRestart, "B");
  PumpFor(20);
  Bytes block(1, '\0');
  block += Bytes(128, '\x5A');
  link.SendFrame(cmdFirmwareBlock, block);
  QElapsedTimer clock;
  clock.start();
  while (link.LastRxChar != '!' && clock.elapsed() < 1000) Application.HandleMessage();
  EXPECT_EQ(link.LastRxChar, '!');
  // A reply that arrives in one piece (the line is instant) leaves ".".
  link.SendFrame(cmdFirmwareEnd, "K");
  link.SendFrame(cmdLogin, "5927");
  ASSERT_TRUE(link.WaitReply(kReplyWait, cmdLogin));
  EXPECT_EQ(link.LastRxChar, '.');
}

class StatusPoll : public LinkTest {
 protected:
  void LogIn() {
    link.LoggedIn = 1;
    link.StatusEnabled = 1;
  }
  // Stamps, in the program's own ticks, the tick whose handler sent each
  // answered poll and the dispatch of each answer: on a loaded machine the
  // line and the simulator lag by ticks, the program's counting does not.
  void StampPolls() {
    timer.OnTimer = [this](QObject*) {
      handling.push_back(timer.TicksHandled());
      link.TimerTimer();
      handling.pop_back();
    };
    link.HandleReply = [this](std::uint8_t command, const Bytes&) {
      if (command != cmdStatus) return;
      // The answer comes inside the wait of the tick that sent its poll, the outermost one running.
      sentAt.push_back(handling.empty() ? -1 : handling.front());
      answeredAt.push_back(timer.TicksHandled());
    };
  }
  std::vector<long long> handling, sentAt, answeredAt;
};

TEST_F(StatusPoll, FallsDueOnEveryTenthTickWhileLoggedInWithTheViewOn) {
  StampPolls();
  LogIn();
  QElapsedTimer clock;
  clock.start();
  while (sentAt.size() < 4 && clock.elapsed() < 5000) Application.HandleMessage();
  ASSERT_GE(sentAt.size(), 4u);
  // Ten ticks after the previous poll's wait ended, which its answer ends at once.
  for (std::size_t i = 1; i < sentAt.size(); ++i) {
    EXPECT_GE(sentAt[i] - answeredAt[i - 1], 10) << i;
    EXPECT_LE(sentAt[i] - answeredAt[i - 1], 11) << i;
  }
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(StatusPoll, TenthTickSendsThePoll) {
  timer.SetEnabled(false);
  LogIn();
  for (int i = 0; i < 9; ++i) link.TimerTimer();
  EXPECT_EQ(link.PollTicks, 9);
  PumpFor(5 * kTickMs);
  EXPECT_TRUE(FramesOf(cmdStatus).empty());
  timer.SetEnabled(true);  // the poll's own wait counts on ticks
  link.TimerTimer();
  EXPECT_EQ(FramesOf(cmdStatus).size(), 1u);
  EXPECT_EQ(link.PollTicks, 0);
}

TEST_F(StatusPoll, NoPollWhenLoggedOutViewOffOrBusyButTicksStillCount) {
  const struct {
    const char* name;
    std::uint8_t loggedIn, statusEnabled, linkBusy;
  } cases[] = {{"logged out", 0, 1, 0}, {"view off", 1, 0, 0}, {"busy", 1, 1, 1}};
  timer.SetEnabled(false);
  for (const auto& c : cases) {
    link.LoggedIn = c.loggedIn;
    link.StatusEnabled = c.statusEnabled;
    link.LinkBusy = c.linkBusy;
    link.PollTicks = 0;
    for (int i = 0; i < 9; ++i) link.TimerTimer();
    EXPECT_EQ(link.PollTicks, 9) << c.name;
    link.TimerTimer();
    EXPECT_EQ(link.PollTicks, 0) << c.name << ": back to 0 at ten";
    PumpFor(3 * kTickMs);
    EXPECT_TRUE(FramesOf(cmdStatus).empty()) << c.name;
  }
}

TEST_F(StatusPoll, CountdownStopsAtZero) {
  timer.SetEnabled(false);
  link.ReplyTimeout = 2;
  link.TimerTimer();
  link.TimerTimer();
  link.TimerTimer();
  EXPECT_EQ(link.ReplyTimeout, 0);
}

TEST_F(StatusPoll, UnansweredPollReportsAndLogsOut) {
  SilenceCommands({cmdStatus});
  LogIn();
  link.SetLoggedOut = [this] {
    ++loggedOut;
    link.LoggedIn = 0;
    link.StatusEnabled = 0;
  };
  QElapsedTimer clock;
  clock.start();
  while (loggedOut == 0 && clock.elapsed() < 3000) Application.HandleMessage();
  EXPECT_EQ(loggedOut, 1);
  EXPECT_EQ(FramesOnceIn(cmdStatus, 3).size(), 3u);
  EXPECT_EQ(presenter.boxes(), QStringList{QStringLiteral("Brak odpowiedzi z Sterownika ALVO")});
}

}  // namespace
}  // namespace alvo
