// A serial line that goes away (an adapter pulled out, the controller's end
// closed): the program closes the port, says so once, stays idle, and
// connects again when the device is back.
#include <QFile>
#include <algorithm>
#include <atomic>

#include "app/link_state_checks.h"
#include "support/cpu_time.h"
#include "support/instant_line.h"
#include "support/shipped_unit.h"

namespace alvo {
namespace {

class LostLine : public test::LinkStateTest {
 protected:
  // The cable is pulled as soon as the controller has received a frame with
  // this command, so that the program is waiting for its reply.
  void PullCableOn(std::uint8_t command) {
    sim.SetFrameObserver([this, command](const sim::TReceivedFrame& frame) {
      if (frame.command != command || pulled.exchange(true)) return;
      QMetaObject::invokeMethod(qApp, [this] { sim.Hangup(); }, Qt::QueuedConnection);
    });
  }
  void PullCable() {
    pulled = true;
    sim.Hangup();
  }
  bool ToldOfTheLoss() {
    return PumpUntil([&] { return presenter.boxes().contains(QStringLiteral("Port COM niedostępny")); });
  }
  void ExpectDisconnectedAndIdle() {
    ExpectDisconnectedDisplay();
    ExpectLoggedOutDisplay();
    EXPECT_EQ(link().StatusEnabled, 0);
    EXPECT_FALSE(main().StatusBar->Visible());
    EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "plain:Port COM niedostępny"})) << "one box, and only that";
    // The event loop does not spin on the dead line.
    EXPECT_LT(test::CpuWhilePumping(2000), 0.2);
    EXPECT_EQ(presenter.log().size(), 2u) << "nothing more is said while waiting";
  }
  // A controller at the same path again.
  void PlugInAgain() {
    back = std::make_unique<sim::TPtyServer>(test::ShippedUnit(test::Recorded()));
    QFile::remove(ports.filePath(QStringLiteral("com0")));
    ASSERT_TRUE(QFile::link(QString::fromStdString(back->SlavePath()), ports.filePath(QStringLiteral("com0"))));
  }

  std::atomic<bool> pulled{false};
  std::unique_ptr<sim::TPtyServer> back;
};

TEST_F(LostLine, WhileLoggedInAndIdle) {
  LogIn();
  PumpUntil([&] { return !FramesOf(cmdStatus).empty(); });
  presenter.clear();
  PullCable();
  ASSERT_TRUE(ToldOfTheLoss());
  ExpectDisconnectedAndIdle();

  PlugInAgain();
  presenter.clear();
  Click(main().Button_polacz);
  EXPECT_TRUE(presenter.log().empty());
  EXPECT_EQ(link().LoggedIn, 1);
  ExpectConnectedDisplay();
  EXPECT_TRUE(PumpUntil([&] {
    return !back->FrameLog().empty() && back->FrameLog().back().command == cmdStatus;
  })) << "and the status poll runs on the new line";
}

TEST_F(LostLine, AFrameBegunAsTheLineWentIsNoStartForTheNextLine) {
  LogIn();
  sim.SendNoise(BytesOf({'t', cmdStatus, 100}));
  ASSERT_TRUE(PumpUntil([&] { return link().Parser.FrameStarted; }));
  PullCable();
  ASSERT_TRUE(ToldOfTheLoss());

  PlugInAgain();
  presenter.clear();
  UseTheRealTick();
  Click(main().Button_polacz);
  const auto frames = back->FrameLog();
  EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const auto& f) { return f.command == cmdLogin; }), 1)
      << "answered at the first try";
  EXPECT_EQ(link().LoggedIn, 1);
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(LostLine, WhileTheStatusPollWaitsForItsReply) {
  LogIn();
  SilenceCommands({cmdStatus});
  PullCableOn(cmdStatus);
  presenter.clear();
  ASSERT_TRUE(ToldOfTheLoss());
  // The poll's wait ended with the line: no resends into the closed port.
  PumpTicks(40);
  EXPECT_EQ(FramesOf(cmdStatus).size(), 1u);
  ExpectDisconnectedAndIdle();
}

TEST_F(LostLine, WhileTheLogInWaitsForItsReply) {
  SilenceCommands({cmdLogin});
  PullCableOn(cmdLogin);
  Click(main().Button_polacz);  // returns once its wait has ended
  ASSERT_TRUE(ToldOfTheLoss());
  EXPECT_EQ(FramesOf(cmdLogin).size(), 1u);
  ExpectDisconnectedAndIdle();

  PlugInAgain();
  presenter.clear();
  Click(main().Button_polacz);
  EXPECT_EQ(link().LoggedIn, 1);
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(LostLine, WhileTheLogOutWaitsForItsReply) {
  LogIn();
  SilenceCommands({cmdLogout});
  PullCableOn(cmdLogout);
  presenter.clear();
  Click(main().Button_rozlacz);
  ASSERT_TRUE(ToldOfTheLoss());
  EXPECT_EQ(FramesOf(cmdLogout).size(), 1u);
  ExpectDisconnectedAndIdle();
}

}  // namespace
}  // namespace alvo
