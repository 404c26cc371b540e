// The program ended by SIGINT, SIGTERM or SIGHUP, delivered to this process
// against the simulated controller: the loop ends with 128 + the signal's
// number, the port is closed with its lock file and exclusive access given
// back, and nothing more reaches the controller, whatever the program was
// doing.
#include <unistd.h>

#include <QDir>
#include <QScopeGuard>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>

#include "app/link_state_checks.h"
#include "app/signal_end.h"
#include "config/config_transfer.h"
#include "files/config_file.h"
#include "firmware/firmware_dialog.h"
#include "support/port_checks.h"

namespace alvo {
namespace {

using test::Exclusive;
using test::LockFilesOf;

class SignalEnd : public test::LinkStateTest {
 protected:
  SignalEnd() {
    // Whatever the test runner left them as, the program takes all three.
    for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
  }
  void SetUp() override {
    QString error;
    ASSERT_TRUE(signalEnd.Install(error)) << error.toStdString();
    device = QDir(ports.path()).filePath(QStringLiteral("com0"));
  }

  // Runs the application's loop as main() does, `start` inside it; a loop
  // still running long after the signal fails the test instead of hanging it.
  int RunLoop(const std::function<void()>& start) {
    QTimer::singleShot(0, &main(), start);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    guard.start(30000);
    return QCoreApplication::exec();
  }
  // From any thread, as a kill from outside would come.
  static void Send(int signal) { ::kill(::getpid(), signal); }

  void ExpectPortGivenBack() {
    EXPECT_FALSE(main().VaComm->PortIsOpen());
    EXPECT_EQ(LockFilesOf(device), QStringList());
    EXPECT_EQ(Exclusive(sim.SlavePath()), std::optional<bool>(false));
  }
  // The line carries nothing more once the loop has ended.
  void ExpectNothingMoreSent(std::size_t frames) {
    PumpTicks(30);
    EXPECT_EQ(FrameCount(), frames);
  }

  void EndInsideTheWaitFor(std::uint8_t command, const std::function<void()>& start);

  TSignalEnd signalEnd{main()};
  QString device;
};

TEST_F(SignalEnd, TheLockFileAndTheExclusiveFlagStandWhileThePortIsOpen) {
  LogIn();
  EXPECT_FALSE(LockFilesOf(device).isEmpty()) << "no lock file found for " << device.toStdString();
  EXPECT_EQ(Exclusive(sim.SlavePath()), std::optional<bool>(true));
}

class SignalWhileIdle : public SignalEnd, public ::testing::WithParamInterface<int> {};

TEST_P(SignalWhileIdle, EndsTheLoopAndGivesThePortBackSendingNothing) {
  const int signal = GetParam();
  LogIn();
  std::size_t frames = 0;
  const int code = RunLoop([&] {
    frames = FrameCount();
    Send(signal);
  });
  EXPECT_EQ(code, 128 + signal);
  ExpectPortGivenBack();
  ExpectNothingMoreSent(frames);
  EXPECT_TRUE(presenter.log().empty()) << presenter.sequence().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachSignal, SignalWhileIdle, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// The window's close pumps for a second before the port closes; a signal in
// that second ends the program with the signal's status, not the close's 0.
class SignalInTheClose : public SignalEnd, public ::testing::WithParamInterface<int> {};

TEST_P(SignalInTheClose, EndsTheLoopWithTheSignalsStatus) {
  const int signal = GetParam();
  LogIn();
  main().SetMainForm(true);
  const int code = RunLoop([&] {
    // Runs from the close's own pumping.
    if (signal != 0) QTimer::singleShot(0, qApp, [signal] { Send(signal); });
    main().Close();
  });
  EXPECT_EQ(code, signal != 0 ? 128 + signal : 0);
  EXPECT_TRUE(main().isHidden());
  ExpectPortGivenBack();
}

INSTANTIATE_TEST_SUITE_P(EachSignalOrNone, SignalInTheClose, ::testing::Values(0, SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) {
                           return info.param != 0 ? std::string(sigabbrev_np(info.param)) : std::string("None");
                         });

// The signal comes as the controller receives `command`, which it leaves
// unanswered: the wait for it ends, and nothing follows it.
void SignalEnd::EndInsideTheWaitFor(std::uint8_t command, const std::function<void()>& start) {
  LogIn();
  SilenceCommands({command});
  auto sent = std::make_shared<std::atomic<bool>>(false);
  sim.SetFrameObserver([command, sent](const sim::TReceivedFrame& frame) {
    if (frame.command == command && !sent->exchange(true)) Send(SIGTERM);
  });
  const std::size_t before = FrameCount();
  presenter.clear();
  const int code = RunLoop(start);
  sim.SetFrameObserver(nullptr);
  EXPECT_EQ(code, 128 + SIGTERM);
  ExpectPortGivenBack();
  ASSERT_GT(FrameCount(), before);
  EXPECT_EQ(sim.FrameLog().back().command, command) << "nothing after the request the signal came in";
  EXPECT_EQ(FramesOf(command).size(), 1u) << "not sent again";
  ExpectNothingMoreSent(FrameCount());
  EXPECT_EQ(presenter.boxes(), QStringList()) << "no \"Brak odpowiedzi\" for a wait the signal ended";
}

TEST_F(SignalEnd, InsideTheStatusPollsWait) {
  EndInsideTheWaitFor(cmdStatus, [] {});
}

TEST_F(SignalEnd, InsideTheWaitOfADownloadsBlock) {
  EndInsideTheWaitFor(20, [this] { main().Pobierz1->trigger(); });
  EXPECT_FALSE(main().Transfer().Running());
}

TEST_F(SignalEnd, InTheMiddleOfAFirmwareUploadLeavesTheBootloaderWaiting) {
  QTemporaryDir files;
  const QString path = files.filePath(QStringLiteral("f.afw"));
  {
    Bytes image = "afw" + Bytes(10 * 128, '\x5a');
    image.push_back(static_cast<char>(CheckByte(image)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(image.data(), static_cast<qint64>(image.size())), static_cast<qint64>(image.size()));
  }
  LogIn();
  auto blocks = std::make_shared<std::atomic<int>>(0);
  sim.SetFrameObserver([blocks](const sim::TReceivedFrame& frame) {
    if (frame.command == cmdFirmwareBlock && ++*blocks == 3) Send(SIGTERM);
  });
  presenter.fileAnswers.push_back(path);
  const int code = RunLoop([this] {
    WhenModalOpens([](QWidget*) {
      QTest::mouseClick(Fboot->Button1, Qt::LeftButton);
      QTest::mouseClick(Fboot->ButtonStart, Qt::LeftButton);
    });
    Click(main().ButtonFirmware);
  });
  sim.SetFrameObserver(nullptr);
  EXPECT_EQ(code, 128 + SIGTERM);
  ExpectPortGivenBack();
  EXPECT_EQ(FramesOf(cmdFirmwareBlock).size(), 3u) << "no block after the signal";
  EXPECT_TRUE(FramesOf(cmdFirmwareEnd).empty());
  ExpectNothingMoreSent(FrameCount());
}

// A modal window is no click a signal waits for: each ends with the loop.
enum class TModal { MessageBox, FileDialog, AboutBox, PasswordDialog, FirmwareDialog };

class SignalWithAModalWindowUp : public SignalEnd, public ::testing::WithParamInterface<TModal> {};

TEST_P(SignalWithAModalWindowUp, EndsTheLoop) {
  if (GetParam() == TModal::MessageBox) {
    UsePassword("1111");  // "Błędne hasło"
    Click(main().Button_polacz);
    ASSERT_EQ(link().LoggedIn, 0);
    ASSERT_TRUE(main().VaComm->PortIsOpen());
  } else {
    LogIn();
  }
  // The desktop's own boxes and dialogs, each with a loop of its own.
  SetPresenter(nullptr);
  const auto recordAgain = qScopeGuard([this] { SetPresenter(&presenter); });
  QString opened;
  std::size_t frames = 0;
  const int code = RunLoop([&] {
    WhenModalOpens([&](QWidget* modal) {
      opened = QString::fromLatin1(modal->metaObject()->className());
      frames = FrameCount();
      Send(SIGTERM);
    });
    switch (GetParam()) {
      case TModal::MessageBox: Click(main().Button_polacz); break;
      case TModal::FileDialog: Click(main().SpeedButton2); break;
      case TModal::AboutBox: main().Oprogramie1->trigger(); break;
      case TModal::PasswordDialog: Click(main().Button_zmiana_hasla); break;
      case TModal::FirmwareDialog: Click(main().ButtonFirmware); break;
    }
  });
  EXPECT_EQ(code, 128 + SIGTERM);
  EXPECT_FALSE(opened.isEmpty()) << "no modal window came up";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "left up";
  ExpectPortGivenBack();
  ExpectNothingMoreSent(frames);
}

INSTANTIATE_TEST_SUITE_P(EachKind, SignalWithAModalWindowUp,
                         ::testing::Values(TModal::MessageBox, TModal::FileDialog, TModal::AboutBox,
                                           TModal::PasswordDialog, TModal::FirmwareDialog),
                         [](const auto& info) {
                           switch (info.param) {
                             case TModal::MessageBox: return "MessageBox";
                             case TModal::FileDialog: return "FileDialog";
                             case TModal::AboutBox: return "AboutBox";
                             case TModal::PasswordDialog: return "PasswordDialog";
                             case TModal::FirmwareDialog: return "FirmwareDialog";
                           }
                           return "";
                         });

}  // namespace
}  // namespace alvo
