// "Aktualizacja" asked for while an exchange with the controller runs: the
// dialog opens once the exchange has ended, on the state the window then
// shows, and an upload run inside a wait by any other way leaves that wait
// unanswered, since the controller it waited on has restarted.
#include <QFile>

#include "app/link_state_checks.h"
#include "app/new_modal.h"
#include "config/config_transfer.h"
#include "firmware/firmware_dialog.h"
#include "support/held_replies.h"

namespace alvo {
namespace {

const QString kNoReply = QStringLiteral("error:Brak odpowiedzi z Sterownika ALVO");

// "afw", `blocks` whole blocks of payload, the XOR of everything before it.
Bytes FirmwareFile(std::size_t blocks) {
  Bytes file = "afw";
  for (std::size_t i = 0; i < blocks * 128; ++i) file.push_back(static_cast<char>((i * 13 + 5) & 0xFF));
  char x = 0;
  for (char c : file) x = static_cast<char>(x ^ c);
  file.push_back(x);
  return file;
}

class FirmwareDuringExchange : public test::LinkStateTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.isValid());
    firmware = files.filePath(QStringLiteral("ten.afw"));
    QFile f(firmware);
    const Bytes bytes = FirmwareFile(10);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
  }
  void LogInAndPoll() {
    LogIn();
    ASSERT_TRUE(PumpUntil([&] { return main().Icon_get->Enabled(); })) << "the first status reply";
  }
  // Once the firmware dialog is up: notes what the window was doing, then
  // picks the file and presses "START"; the upload closes the dialog.
  void UploadWhenTheDialogOpens() {
    WhenModalOpens([this](QWidget* modal) {
      if (modal != Fboot) return;
      opened = true;
      waitRunningAtOpen = link().WaitRunning();
      transferRunningAtOpen = main().Transfer().Running();
      loggedInAtOpen = link().LoggedIn == 1;
      readsAtOpen = ReadCommandsSince(casesFrom);
      presenter.fileAnswers.push_back(firmware);
      QTest::mouseClick(Fboot->Button1, Qt::LeftButton);
      if (!Fboot->ButtonStart->Enabled()) {
        ADD_FAILURE() << "the file was refused";
        Fboot->Close();
        return;
      }
      QTest::mouseClick(Fboot->ButtonStart, Qt::LeftButton);
    });
  }
  bool DialogDone() { return opened && Fboot && !Fboot->isVisible() && !link().WaitRunning(); }
  // After the upload: logged out, and nothing goes to the controller until
  // the next log-in, status polls included.
  void ExpectLoggedOutAndQuiet() {
    ExpectLoggedOutDisplay();
    const std::size_t before = FrameCount();
    PumpTicks(40);
    EXPECT_EQ(FrameCount(), before) << "sent after the upload";
  }
  // The configuration reads the controller has received from frame `first` on.
  std::vector<int> ReadCommandsSince(std::size_t first) const {
    std::vector<int> out;
    const auto log = sim.FrameLog();
    for (std::size_t i = first; i < log.size(); ++i)
      if (log[i].command >= 4 && log[i].command <= 102 && log[i].command % 2 == 0 &&
          log[i].mode == sim::TControllerMode::cmNormal)
        out.push_back(log[i].command);
    return out;
  }
  std::size_t EndCommandsSince(std::size_t first) const {
    std::size_t n = 0;
    const auto log = sim.FrameLog();
    for (std::size_t i = first; i < log.size(); ++i)
      n += log[i].command == cmdFirmwareEnd && log[i].mode == sim::TControllerMode::cmBootloader;
    return n;
  }
  // Begins a case of a table: what it finds, it finds from here on.
  void NextCase() {
    opened = false;
    casesFrom = FrameCount();
  }

  test::HeldReplies held{sim};
  QTemporaryDir files;
  QString firmware;
  bool opened = false;
  bool waitRunningAtOpen = true;
  bool transferRunningAtOpen = true;
  bool loggedInAtOpen = false;
  std::vector<int> readsAtOpen;
  std::size_t casesFrom = 0;
};

TEST_F(FirmwareDuringExchange, TheDialogOpensOnceTheExchangeHasEndedAndTheUploadLogsOut) {
  std::vector<int> allReads;
  for (int c = 4; c <= 102; c += 2) allReads.push_back(c);
  const struct {
    const char* what;
    bool logInFirst;
    std::uint8_t heldCommand;  // the request whose wait the click lands in
    std::function<void()> start;
    std::vector<int> readsAtOpen;
  } cases[] = {
      {"the log-in's wait", false, cmdLogin, [this] { Click(main().Button_polacz); }, {}},
      // Block 20's read: the download has 30 reads still to go.
      {"a download's wait", true, 42, [this] { main().Pobierz1->trigger(); }, allReads},
      {"a status poll's wait", true, cmdStatus, [] {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.logInFirst) LogInAndPoll();
    presenter.clear();
    NextCase();
    held.WhenHeld(c.heldCommand, &main(), [this, command = c.heldCommand] {
      held.Release(command);
      Click(main().ButtonFirmware);
    });
    UploadWhenTheDialogOpens();
    c.start();
    ASSERT_TRUE(PumpUntil([&] { return DialogDone(); }, 20000));
    EXPECT_FALSE(waitRunningAtOpen) << "the dialog opened inside a wait";
    EXPECT_FALSE(transferRunningAtOpen) << "the dialog opened inside a transfer";
    EXPECT_TRUE(loggedInAtOpen) << "the exchange logged in, or stayed logged in, before the dialog";
    EXPECT_EQ(readsAtOpen, c.readsAtOpen) << "the download ran whole, once, before the dialog";
    EXPECT_EQ(ReadCommandsSince(casesFrom), c.readsAtOpen);
    EXPECT_EQ(presenter.boxes(), (QStringList{QStringLiteral("NIE WYŁĄCZAJ STEROWNIKA ALVO Z ZASILANIA"),
                                              QStringLiteral("Aktualizacja zakonczona")}));
    EXPECT_EQ(EndCommandsSince(casesFrom), 1u);
    ExpectLoggedOutAndQuiet();
    ExpectConnectedDisplay();
  }
}

TEST_F(FirmwareDuringExchange, AskedForInAWaitThatEndsWithTheLineLostItOpensNothing) {
  LogInAndPoll();
  SilenceCommands({cmdStatus});
  held.WhenHeld(cmdStatus, &main(), [this] {
    Click(main().ButtonFirmware);
    held.Release(cmdStatus);
    sim.Hangup();
  });
  bool modal = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      modal = true;
      w->close();
    }
  });
  watch.start(5);
  ASSERT_TRUE(PumpUntil([&] { return !main().VaComm->PortIsOpen() && !link().WaitRunning(); }));
  PumpTicks(20);
  EXPECT_FALSE(modal) << "the firmware dialog opened with the port closed";
  ExpectDisconnectedDisplay();
}

// Whatever opens an upload inside a wait, the wait cannot end in success on
// a reply from before the restart, nor send its request to the bootloader.
TEST_F(FirmwareDuringExchange, AWaitTheUploadRanInsideEndsUnansweredAndSilent) {
  const sim::TControllerOptions shipped = sim.ControllerOptions();
  const struct {
    const char* what;
    bool logInFirst;
    std::uint8_t waitedCommand;
    std::function<void()> start;
    bool replied;  // the reply has come when the dialog opens
    bool uploadFails;
    QStringList uploadShows;
  } cases[] = {
      {"a log-in whose reply came, then a good upload", false, cmdLogin, [this] { Click(main().Button_polacz); }, true,
       false, {"open-dialog", "beep", "warning:NIE WYŁĄCZAJ STEROWNIKA ALVO Z ZASILANIA", "information:Aktualizacja zakonczona"}},
      {"a poll still unanswered, then a failed upload", true, cmdStatus, [] {}, false, true,
       {"open-dialog", "beep", "warning:NIE WYŁĄCZAJ STEROWNIKA ALVO Z ZASILANIA", "beep",
        "error:Brak odpowiedzi z ORDA, aktualizacja nieudana"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.logInFirst) LogInAndPoll();
    NextCase();
    sim::TControllerOptions options = shipped;
    if (!c.replied) options.silentCommands = {c.waitedCommand};
    if (c.uploadFails) {
      for (unsigned ack = 0; ack < 5000; ++ack) options.dropAckAt.insert(ack);
    }
    sim.SetControllerOptions(options);
    std::size_t pollsAfterUpload = 0;
    held.WhenHeld(c.waitedCommand, &main(), [&, command = c.waitedCommand] {
      held.Release(command);
      if (c.replied) {
        ASSERT_TRUE(PumpUntil([&] { return link().ReplyCommand == command; })) << "the reply, inside its wait";
      }
      presenter.clear();
      UploadWhenTheDialogOpens();
      // Not through the button, which would keep it: any other way.
      ShowNewModal(Fboot, &main());
      pollsAfterUpload = FramesOf(cmdStatus).size();
    });
    c.start();
    ASSERT_TRUE(PumpUntil([&] { return DialogDone(); }, 20000));
    EXPECT_TRUE(waitRunningAtOpen) << "the fixture opened the dialog inside the wait";
    EXPECT_EQ(presenter.sequence(), c.uploadShows) << "the wait ended without a box of its own";
    EXPECT_EQ(FramesOf(cmdStatus).size(), pollsAfterUpload) << "no resend to the restarted controller";
    ExpectLoggedOutAndQuiet();
    sim.SetControllerOptions(shipped);
  }
}

}  // namespace
}  // namespace alvo
