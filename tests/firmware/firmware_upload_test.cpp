// The firmware dialog against the simulated controller's bootloader, over a
// pseudo-terminal, with a 10 ms tick: the pick and its refusals, the upload's
// blocks, resends, failures, boxes and progress, and the image that arrives.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "app/program_fixture.h"
#include "firmware/boot_clock.h"
#include "firmware/firmware_dialog.h"
#include "files/image_file.h"
#include "support/no_regular_files.h"
#include "support/paint_watch.h"

namespace alvo {
namespace {

const QString kWarning = QStringLiteral("warning:NIE WYŁĄCZAJ STEROWNIKA ALVO Z ZASILANIA");
const QString kDone = QStringLiteral("information:Aktualizacja zakonczona");
const QString kFailed = QStringLiteral("error:Brak odpowiedzi z ORDA, aktualizacja nieudana");

Bytes Payload(std::size_t size) {
  Bytes p(size, '\0');
  for (std::size_t i = 0; i < size; ++i) p[i] = static_cast<char>((i * 31 + 7) & 0xFF);
  return p;
}

// "afw", the payload, the XOR of everything before it.
Bytes FirmwareFile(const Bytes& payload, bool goodCheck = true) {
  Bytes file = "afw" + payload;
  char x = 0;
  for (char c : file) x = static_cast<char>(x ^ c);
  file.push_back(goodCheck ? x : static_cast<char>(x ^ 1));
  return file;
}

class FirmwareUpload : public test::ProgramTest {
 protected:
  QString Write(const Bytes& bytes) {
    const QString path = files.filePath(QStringLiteral("firmware%1.afw").arg(++written));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }
  // Acknowledgements, counted from 0 over the controller's life, that are
  // lost, arrive glued to a stray byte, or arrive late: only once the next
  // frame has come, just before its own.
  void Acks(std::set<unsigned> lost, std::set<unsigned> glued = {}, std::set<unsigned> late = {}) {
    auto options = sim.ControllerOptions();
    options.dropAckAt = std::move(lost);
    options.glueAckAt = std::move(glued);
    options.lateAckAt = std::move(late);
    sim.SetControllerOptions(options);
  }
  // Acknowledgements sent this long after their block came in: the
  // bootloader writes the blocks one after the other, each taking its time.
  void HoldAcks(std::map<unsigned, sim::Millis> holds) {
    auto options = sim.ControllerOptions();
    options.holdAckAt = std::move(holds);
    sim.SetControllerOptions(options);
  }
  // Block frames, counted from 0 over the controller's life, lost on the line.
  void LoseBlockFrames(std::set<unsigned> lost) {
    auto options = sim.ControllerOptions();
    options.lostFrames = {{cmdFirmwareBlock, std::move(lost)}};
    sim.SetControllerOptions(options);
  }
  // Connects, opens the dialog as the user does, runs `inDialog` in it, and
  // returns once the dialog has closed.
  void InTheDialog(const std::function<void()>& inDialog) {
    Click(main().Button_polacz);
    WhenModalOpens([inDialog](QWidget*) {
      inDialog();
      if (Fboot->isVisible()) Fboot->Close();
    });
    Click(main().ButtonFirmware);
  }
  void Pick(const QString& path) {
    presenter.fileAnswers.push_back(path);
    QTest::mouseClick(Fboot->Button1, Qt::LeftButton);
  }
  // Picks the file and presses "START"; `during` runs once inside the
  // upload's first wait. Returns every position the bar showed.
  std::vector<int> Upload(const Bytes& file, const std::function<void()>& during = {}) {
    const QString path = Write(file);
    std::vector<int> bar;
    InTheDialog([&] {
      Pick(path);
      ASSERT_TRUE(Fboot->ButtonStart->Enabled());
      QObject::connect(Fboot->BarBoot, &TGauge::progressChanged, [&](int p) { bar.push_back(p); });
      if (during) QTimer::singleShot(0, Fboot, during);
      if (bootClock) Fboot->BootClock = bootClock;
      presenter.clear();
      QTest::mouseClick(Fboot->ButtonStart, Qt::LeftButton);
    });
    return bar;
  }
  std::vector<int> BlockNumbersSent() const {
    std::vector<int> numbers;
    for (const auto& f : FramesOf(cmdFirmwareBlock))
      if (f.mode == sim::TControllerMode::cmBootloader) numbers.push_back(ByteAt(f.payload, 0));
    return numbers;
  }
  std::size_t EndCommands() const {
    std::size_t n = 0;
    for (const auto& f : FramesOf(cmdFirmwareEnd)) n += f.mode == sim::TControllerMode::cmBootloader;
    return n;
  }
  Bytes ImageReceived() { return sim.WithController([](sim::TSimController& c) { return c.FirmwareImage(); }); }
  // Whether each block frame that carries a new block, and the end command,
  // came only once the controller had sent a "!" for every block frame before
  // it (none being lost). Both times are the serving thread's, which writes
  // the "!" before it reads what the program sent in answer to it.
  bool EachNewBlockAwaitedEveryEarlierAck() const {
    std::vector<sim::TimePoint> acks;
    for (const auto& w : sim.WriteLog())
      if (w.bytes == "!") acks.push_back(w.time);
    const auto acksBefore = [&](sim::TimePoint at) {
      return static_cast<std::size_t>(std::count_if(acks.begin(), acks.end(), [&](sim::TimePoint t) { return t < at; }));
    };
    std::vector<sim::TReceivedFrame> blocks;
    for (const auto& f : FramesOf(cmdFirmwareBlock))
      if (f.mode == sim::TControllerMode::cmBootloader) blocks.push_back(f);
    bool awaited = true;
    for (std::size_t i = 1; i < blocks.size(); ++i) {
      if (ByteAt(blocks[i].payload, 0) == ByteAt(blocks[i - 1].payload, 0)) continue;  // a resend
      if (const std::size_t before = acksBefore(blocks[i].time); before != i) {
        ADD_FAILURE() << "block " << ByteAt(blocks[i].payload, 0) << " came after " << before << " \"!\" for " << i
                      << " frames";
        awaited = false;
      }
    }
    for (const auto& end : FramesOf(cmdFirmwareEnd)) {
      if (const std::size_t before = acksBefore(end.time); before != blocks.size()) {
        ADD_FAILURE() << "the end command came after " << before << " \"!\" for " << blocks.size() << " frames";
        awaited = false;
      }
    }
    return awaited;
  }
  // Whether every block frame the controller received found its bootloader:
  // none went to its own firmware as a write of its configuration.
  bool EveryBlockFrameInTheBootloader() const {
    const auto frames = FramesOf(cmdFirmwareBlock);
    return std::all_of(frames.begin(), frames.end(),
                       [](const sim::TReceivedFrame& f) { return f.mode == sim::TControllerMode::cmBootloader; });
  }

  // Installed in the dialog by Upload when set.
  std::function<std::optional<std::chrono::milliseconds>()> bootClock;
  QTemporaryDir files;
  int written = 0;
};

TEST_F(FirmwareUpload, PayloadsArriveWholeInNumberedBlocksPaddedWithFF) {
  std::size_t uploads = 0;
  for (std::size_t size : {1u, 128u, 129u, 32768u}) {
    SCOPED_TRACE(size);
    const std::size_t before = BlockNumbersSent().size();
    Upload(FirmwareFile(Payload(size)));
    ++uploads;
    auto numbers = BlockNumbersSent();
    // A loaded machine may hold an acknowledgement past its wait: the block
    // then goes again at once, which the resend tests see to.
    numbers.erase(std::unique(numbers.begin() + static_cast<std::ptrdiff_t>(before), numbers.end()), numbers.end());
    const std::size_t blocks = (size + 127) / 128;
    ASSERT_EQ(numbers.size() - before, blocks);
    for (std::size_t i = 0; i < blocks; ++i) EXPECT_EQ(numbers[before + i], static_cast<int>(i)) << "block " << i;
    Bytes padded = Payload(size);
    padded.resize(blocks * 128, '\xFF');
    EXPECT_EQ(ImageReceived(), padded);
    EXPECT_EQ(EndCommands(), uploads);
    EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, kDone})) << "no beep before the completion box";
    // The upload left the program logged out, the port open.
    EXPECT_EQ(link().LoggedIn, 0);
    EXPECT_TRUE(main().VaComm->PortIsOpen());
  }
  EXPECT_NE(BytesReceived().find(BytesOf({0x54, 0xFF, 0x01, 0x42, 0x96})), Bytes::npos) << "the restart";
  EXPECT_NE(BytesReceived().find(BytesOf({0x54, 0x66, 0x01, 0x4B, 0x06})), Bytes::npos) << "the end command";
}

TEST_F(FirmwareUpload, TheBarFollowsTheBlocksAgainstTheWholeFile) {
  EXPECT_EQ(Upload(FirmwareFile(Payload(1024))), (std::vector<int>{12, 24, 37, 49, 62, 74, 87, 99, 100}));
  EXPECT_EQ(Upload(FirmwareFile(Payload(1))), (std::vector<int>{20, 100}));
  EXPECT_EQ(Upload(FirmwareFile(Payload(128))), (std::vector<int>{96, 100}));
}

TEST_F(FirmwareUpload, TheBarIsOnTheScreenThroughBothPauses) {
  // What each paint of the bar showed, and the command of the last frame
  // written when it ran.
  std::vector<std::pair<int, int>> painted;
  const QString path = Write(FirmwareFile(Payload(200)));
  InTheDialog([&] {
    Pick(path);
    TGauge* bar = Fboot->BarBoot;
    new test::PaintWatch(bar, [&, bar] { painted.emplace_back(bar->Progress(), ByteAt(link().TxFrame, 1)); });
    QTest::mouseClick(Fboot->ButtonStart, Qt::LeftButton);
  });
  ASSERT_FALSE(painted.empty());
  EXPECT_NE(painted.front().second, cmdRestart) << "shown before the restart and its pause";
  EXPECT_EQ(std::count(painted.begin(), painted.end(), std::pair<int, int>(100, cmdFirmwareBlock)), 1)
      << "100 shown after the last block, before the pause that precedes the end command";
  EXPECT_EQ(EndCommands(), 1u);
}

TEST_F(FirmwareUpload, TwoLostAcknowledgementsAreMadeGoodByResends) {
  Acks({1, 3});  // blocks 1 and 2 each lose their first acknowledgement
  Upload(FirmwareFile(Payload(5 * 128)));
  EXPECT_EQ(BlockNumbersSent(), (std::vector<int>{0, 1, 1, 2, 2, 3, 4}));
  EXPECT_EQ(ImageReceived(), Payload(5 * 128));
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, kDone}));
}

TEST_F(FirmwareUpload, AThirdLostAcknowledgementFailsTheUpload) {
  Acks({1, 3, 5});  // the two resends are for the whole upload
  Upload(FirmwareFile(Payload(5 * 128)));
  EXPECT_EQ(BlockNumbersSent(), (std::vector<int>{0, 1, 1, 2, 2, 3}));
  EXPECT_EQ(EndCommands(), 0u);
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, "beep", kFailed}));
}

TEST_F(FirmwareUpload, AFailureOnTheLastBlockSendsNoEndAndShowsNoCompletion) {
  Acks({1, 2, 3});
  const auto bar = Upload(FirmwareFile(Payload(200)));
  EXPECT_EQ(BlockNumbersSent(), (std::vector<int>{0, 1, 1, 1}));
  EXPECT_EQ(EndCommands(), 0u);
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, "beep", kFailed}));
  ASSERT_FALSE(bar.empty());
  EXPECT_LT(bar.back(), 100);
}

// The last block is never acknowledged; the late "!" of block 3's first copy
// must not make up for it by counting, one block on, for every block after.
TEST_F(FirmwareUpload, ALateAcknowledgementCountsForNoOtherBlock) {
  Acks({10, 11}, {}, {3});  // block 3's first "!" late; block 9's and its resend's lost
  const auto bar = Upload(FirmwareFile(Payload(10 * 128)));
  EXPECT_EQ(EndCommands(), 0u);
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, "beep", kFailed}));
  ASSERT_FALSE(bar.empty());
  EXPECT_LT(bar.back(), 100);
  // In order, none skipped. (Block 9 is where it fails, unless a loaded
  // machine read the two "!" of block 3 as one and spent a resend on it.)
  auto numbers = BlockNumbersSent();
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i));
}

TEST_F(FirmwareUpload, ALateAcknowledgementAloneStillEndsInSuccess) {
  Acks({}, {}, {3});
  Upload(FirmwareFile(Payload(10 * 128)));
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, kDone}));
  EXPECT_EQ(EndCommands(), 1u);
  EXPECT_EQ(ImageReceived(), Payload(10 * 128));
  auto numbers = BlockNumbersSent();
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "in order, none skipped";
  EXPECT_GT(BlockNumbersSent().size(), numbers.size()) << "block 3 went again";
  EXPECT_TRUE(EachNewBlockAwaitedEveryEarlierAck());
}

// At the program's own tick, a reply window of a whole second: a "!" the
// bootloader sends a write's time after another must stay that far apart
// for the program on a loaded machine.
TEST_F(FirmwareUpload, AResentBlockWrittenSlowlyIsAwaitedWhole) {
  using sim::Millis;
  UseTheRealTick();
  const struct {
    const char* what;
    std::set<unsigned> lost;
    bool succeeds;
    std::vector<int> sent;
  } cases[] = {
      {"nothing lost", {}, true, {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9}},
      {"the last block's \"!\" and its resend's lost", {10, 11}, false, {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Acknowledgements are counted over the controller's life: one so far
    // for each block frame it took.
    const std::size_t before = BlockNumbersSent().size();
    const std::size_t ends = EndCommands();
    const auto ack = [before](unsigned n) { return static_cast<unsigned>(before) + n; };
    // Block 3 and its copy each written in 1.4 s, the copy after the first;
    // block 4 in 0.3 s, which keeps its "!" apart from the copy's.
    HoldAcks({{ack(3), Millis(1400)}, {ack(4), Millis(1400)}, {ack(5), Millis(300)}});
    std::set<unsigned> lost;
    for (unsigned n : c.lost) lost.insert(ack(n));
    Acks(lost);
    const auto bar = Upload(FirmwareFile(Payload(10 * 128)));
    const auto sent = BlockNumbersSent();
    EXPECT_EQ(std::vector<int>(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()), c.sent);
    if (c.succeeds) {
      EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, kDone}));
      EXPECT_EQ(EndCommands(), ends + 1);
      EXPECT_EQ(ImageReceived(), Payload(10 * 128));
      EXPECT_TRUE(EachNewBlockAwaitedEveryEarlierAck());
    } else {
      EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, "beep", kFailed}));
      EXPECT_EQ(EndCommands(), ends);
      ASSERT_FALSE(bar.empty());
      EXPECT_LT(bar.back(), 100);
    }
  }
}

// Until the bootloader has taken a block, the program cannot tell a lost
// block (the bootloader gives up after its window) from a lost "!" (it has
// the block and waits for the next): a resend goes only after a fresh
// restart and its pause. At the program's own tick, the pause is the real
// 2 s, well inside the simulated bootloader's window, and a resend without a
// restart would come well after it.
TEST_F(FirmwareUpload, AnUnansweredFirstBlockGoesAgainOnlyAfterAFreshRestart) {
  using sim::Millis;
  UseTheRealTick();
  const struct {
    const char* what;
    std::set<unsigned> lostFrames;  // block frames, counted in this upload
    std::map<unsigned, Millis> holds;
    bool succeeds;
    std::size_t restarts;
    std::vector<int> received;  // the block numbers the bootloader took
  } cases[] = {
      {"the first block lost on the line", {0}, {}, true, 2, {0, 1, 2}},
      {"its \"!\" 2 s late, within the pause after the restart", {}, {{0, Millis(2000)}}, true, 2, {0, 0, 1, 2}},
      {"the first block lost three times", {0, 1, 2}, {}, false, 3, {}},
  };
  std::size_t lostSoFar = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The controller counts over its life: block frames, lost ones too, and
    // acknowledgements, one due for each block frame its bootloader took.
    const std::size_t received = FramesOf(cmdFirmwareBlock).size();
    const std::size_t restarts = FramesOf(cmdRestart).size();
    const std::size_t ends = EndCommands();
    std::set<unsigned> lost;
    for (unsigned n : c.lostFrames) lost.insert(static_cast<unsigned>(received + lostSoFar) + n);
    LoseBlockFrames(lost);
    std::map<unsigned, Millis> holds;
    for (const auto& [n, hold] : c.holds) holds[static_cast<unsigned>(received) + n] = hold;
    HoldAcks(holds);
    Upload(FirmwareFile(Payload(3 * 128)));
    lostSoFar += c.lostFrames.size();

    EXPECT_TRUE(EveryBlockFrameInTheBootloader());
    EXPECT_EQ(FramesOf(cmdRestart).size() - restarts, c.restarts);
    const auto taken = BlockNumbersSent();
    EXPECT_EQ(std::vector<int>(taken.begin() + static_cast<std::ptrdiff_t>(received), taken.end()), c.received);
    if (c.succeeds) {
      EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, kDone}));
      EXPECT_EQ(EndCommands(), ends + 1);
      EXPECT_EQ(ImageReceived(), Payload(3 * 128)) << "every block in place";
    } else {
      EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, "beep", kFailed}));
      EXPECT_EQ(EndCommands(), ends);
    }
  }
}

// As it always did: the bootloader, which has the first block, is restarted
// and takes it again as its first.
TEST_F(FirmwareUpload, ALostFirstAcknowledgementStillEndsInSuccess) {
  Acks({0});
  Upload(FirmwareFile(Payload(3 * 128)));
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, kDone}));
  EXPECT_EQ(BlockNumbersSent(), (std::vector<int>{0, 0, 1, 2}));
  EXPECT_EQ(FramesOf(cmdRestart).size(), 2u);
  EXPECT_TRUE(EveryBlockFrameInTheBootloader());
  EXPECT_EQ(ImageReceived(), Payload(3 * 128)) << "every block in place";
  EXPECT_EQ(EndCommands(), 1u);
}

// What the pause after the restart really took, as its clock tells.
std::function<std::optional<std::chrono::milliseconds>()> PauseTook(std::optional<std::chrono::milliseconds> took) {
  return [took, calls = 0]() mutable -> std::optional<std::chrono::milliseconds> {
    if (calls++ == 0) return std::chrono::milliseconds(0);
    return took;
  };
}

TEST_F(FirmwareUpload, NoBlockFollowsAPauseThatTookTooLong) {
  using std::chrono::milliseconds;
  const milliseconds limit = BootPauseLimit(TApplication::Scaled(kBootPauseMs));
  const struct {
    const char* what;
    std::optional<milliseconds> took;
    bool uploads;
  } cases[] = {
      {"stopped for 5 s", milliseconds(5000), false},
      {"just past the margin", limit + milliseconds(1), false},
      {"a clock that cannot be read", std::nullopt, false},
      {"within the margin", limit, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t blocks = BlockNumbersSent().size();
    const std::size_t frames = FramesOf(cmdFirmwareBlock).size();
    const std::size_t restarts = FramesOf(cmdRestart).size();
    const std::size_t ends = EndCommands();
    bootClock = PauseTook(c.took);
    Upload(FirmwareFile(Payload(300)));
    EXPECT_EQ(FramesOf(cmdRestart).size(), restarts + 1);
    if (c.uploads) {
      EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, kDone}));
      EXPECT_GE(BlockNumbersSent().size(), blocks + 3);
      EXPECT_EQ(EndCommands(), ends + 1);
    } else {
      EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, "beep", kFailed}));
      EXPECT_EQ(BlockNumbersSent().size(), blocks) << "no block frame after the pause";
      EXPECT_EQ(FramesOf(cmdFirmwareBlock).size(), frames) << "nor one the controller's firmware took";
      EXPECT_EQ(EndCommands(), ends);
    }
  }
}

// The program stopped for a second (as a frozen desktop or a machine under
// swap stops it) from the moment the controller has the restart: the pause
// then really takes over a second, whatever the sleep itself counted.
TEST_F(FirmwareUpload, AProgramStoppedInThePauseSendsNoBlock) {
  std::atomic<pid_t> stopper{0};
  sim.SetFrameObserver([&](const sim::TReceivedFrame& frame) {
    if (frame.command != cmdRestart || stopper.load() != 0) return;
    const pid_t program = getpid();
    const pid_t child = fork();
    if (child == 0) {
      kill(program, SIGSTOP);
      timespec second{1, 0};
      nanosleep(&second, nullptr);
      kill(program, SIGCONT);
      _exit(0);
    }
    stopper = child;
  });
  Upload(FirmwareFile(Payload(300)));
  ASSERT_GT(stopper.load(), 0) << "fork failed";
  int status = 0;
  EXPECT_EQ(waitpid(stopper.load(), &status, 0), stopper.load());
  EXPECT_TRUE(BlockNumbersSent().empty());
  EXPECT_TRUE(FramesOf(cmdFirmwareBlock).empty());
  EXPECT_EQ(EndCommands(), 0u);
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, "beep", kFailed}));
}

TEST_F(FirmwareUpload, TheLabelShowsThePickedFileWithinTheDialog) {
  QTemporaryDir near(QDir::tempPath() + QStringLiteral("/XXXXXX"));
  ASSERT_TRUE(near.isValid());
  const QString deep = files.filePath(QStringLiteral("pobrane-aktualizacje-sterownika/wersja-1-3-z-poprawkami"));
  ASSERT_TRUE(QDir().mkpath(deep));
  const struct {
    const char* what;
    QString path;
    bool whole;      // the whole path is shown
    bool nameWhole;  // at least the file's own name is
  } cases[] = {
      {"short path", near.filePath(QStringLiteral("f.afw")), true, true},
      {"long folder", deep + QStringLiteral("/alvo.afw"), false, true},
      {"long name", files.filePath(QString(60, QLatin1Char('n')) + QStringLiteral(".afw")), false, false},
  };
  InTheDialog([&] {
    TLabel* label = Fboot->LabelNazwaPliku;
    EXPECT_EQ(label->Caption(), QString());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      QFile f(c.path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      const Bytes file = FirmwareFile(Payload(10));
      f.write(file.data(), static_cast<qint64>(file.size()));
      f.close();
      Pick(c.path);
      const QString path = QDir::toNativeSeparators(c.path);
      EXPECT_EQ(label->Hint(), path);
      EXPECT_EQ(label->accessibleName(), path);
      const QString shown = label->Caption();
      if (c.whole) {
        EXPECT_EQ(shown, path);
      } else {
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
      }
      if (c.nameWhole) {
        EXPECT_TRUE(shown.endsWith(QFileInfo(c.path).fileName())) << shown.toStdString();
      }
      // What is drawn: the whole shown text, inside the dialog, above the bar.
      const QFontMetrics metrics = label->fontMetrics();
      EXPECT_GE(label->width(), metrics.horizontalAdvance(shown));
      EXPECT_GE(label->height(), metrics.height());
      const QRect onDialog(label->mapTo(Fboot, QPoint(0, 0)), label->size());
      EXPECT_TRUE(Fboot->rect().contains(onDialog)) << onDialog.x() << "," << onDialog.y() << " "
                                                     << onDialog.width() << "x" << onDialog.height();
      EXPECT_LE(onDialog.bottom(), Fboot->BarBoot->mapTo(Fboot, QPoint(0, 0)).y());
    }
  });
}

TEST_F(FirmwareUpload, AnAcknowledgementGluedToAnotherByteIsNotCounted) {
  Acks({}, {0});
  Upload(FirmwareFile(Payload(256)));
  EXPECT_EQ(BlockNumbersSent(), (std::vector<int>{0, 0, 1})) << "block 0 waited out and was sent again";
  EXPECT_EQ(FramesOf(cmdRestart).size(), 2u) << "after a fresh restart, no block having been taken";
  EXPECT_EQ(ImageReceived(), Payload(256));
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, kDone}));
}

TEST_F(FirmwareUpload, ThePickRefusesWhatCannotBeUploaded) {
  const QString good = Write(FirmwareFile(Payload(10)));
  struct Case {
    const char* what;
    QString path;
    QStringList shown;
  };
  std::vector<Case> cases = {
      {"4 bytes", Write(FirmwareFile(Bytes())),
       {"beep", "error:Plik firmware musi mieć od 5 do 32772 bajtów, ten ma 4"}},
      {"32,773 bytes", Write(FirmwareFile(Payload(32769))),
       {"beep", "error:Plik firmware musi mieć od 5 do 32772 bajtów, ten ma 32773"}},
      {"wrong check byte", Write(FirmwareFile(Payload(10), false)), {"beep", "error:Bląd CRC pliku konfiguracji"}},
      {"wrong magic", Write(FirmwareFile(Payload(10)).replace(0, 3, "akf")),
       {"error:Zly format pliku", "beep", "error:Bląd CRC pliku konfiguracji"}},
  };
  // Refused before any open, which would wait for a pipe's writer.
  const auto noRegularFiles = test::MakeNoRegularFiles(QDir(files.path()), QStringLiteral("afw"));
  ASSERT_FALSE(noRegularFiles.empty());
  for (const auto& odd : noRegularFiles)
    cases.push_back({odd.what, odd.path,
                     {"beep", QStringLiteral("error:Nie można otworzyć pliku %1\nto nie jest zwykły plik").arg(odd.path)}});
  InTheDialog([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      Pick(good);
      ASSERT_TRUE(Fboot->ButtonStart->Enabled());
      presenter.clear();
      Pick(c.path);
      EXPECT_FALSE(Fboot->ButtonStart->Enabled());
      EXPECT_EQ(presenter.sequence(), QStringList{"open-dialog"} + c.shown);
      EXPECT_EQ(Fboot->LabelNazwaPliku->Hint(), c.path);
      EXPECT_FALSE(ImageFile.isOpen());
    }
    // A cancelled pick changes nothing.
    Pick(good);
    presenter.fileAnswers.push_back(std::nullopt);
    QTest::mouseClick(Fboot->Button1, Qt::LeftButton);
    EXPECT_TRUE(Fboot->ButtonStart->Enabled());
    EXPECT_EQ(Fboot->LabelNazwaPliku->Hint(), good);
    // A file that cannot be opened: said, and "START" no longer sends the last one.
    presenter.clear();
    Pick(files.filePath(QStringLiteral("missing.afw")));
    EXPECT_FALSE(Fboot->ButtonStart->Enabled());
    EXPECT_EQ(presenter.beeps(), 1);
    ASSERT_EQ(presenter.boxes().size(), 1);
    EXPECT_TRUE(presenter.boxes()[0].startsWith(QStringLiteral("Nie można otworzyć pliku")))
        << presenter.boxes()[0].toStdString();
  });
  EXPECT_TRUE(BlockNumbersSent().empty());
  EXPECT_EQ(link().LoggedIn, 1) << "closed without an upload: the login stays";
}

TEST_F(FirmwareUpload, NothingInTheDialogActsWhileTheUploadRuns) {
  bool closedEarly = true;
  Upload(FirmwareFile(Payload(3 * 128)), [&] {
    QTest::mouseClick(Fboot->ButtonStart, Qt::LeftButton);
    QTest::mouseClick(Fboot->Button1, Qt::LeftButton);
    Fboot->Close();
    closedEarly = !Fboot->isVisible();
  });
  EXPECT_FALSE(closedEarly) << "the close box waits for the upload's end";
  EXPECT_EQ(BlockNumbersSent(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(FramesOf(cmdRestart).size(), 1u);
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", kWarning, kDone})) << "no second pick, no second upload";
  EXPECT_EQ(link().StatusEnabled, 1) << "its close turns the status view on, once the upload is over";
}

TEST_F(FirmwareUpload, ALineLostDuringTheUploadEndsItAtOnce) {
  std::atomic<bool> pulled{false};
  sim.SetFrameObserver([&](const sim::TReceivedFrame& frame) {
    if (frame.command != cmdFirmwareBlock || ByteAt(frame.payload, 0) != 2 || pulled.exchange(true)) return;
    QMetaObject::invokeMethod(qApp, [this] { sim.Hangup(); }, Qt::QueuedConnection);
  });
  Acks({2});  // block 2 waits for an acknowledgement when the cable is pulled
  Upload(FirmwareFile(Payload(5 * 128)));
  EXPECT_EQ(BlockNumbersSent(), (std::vector<int>{0, 1, 2})) << "no resend into the closed port";
  EXPECT_EQ(EndCommands(), 0u);
  EXPECT_EQ(presenter.sequence(),
            (QStringList{"beep", kWarning, "beep", kFailed, "beep", "plain:Port COM niedostępny"}));
  EXPECT_FALSE(main().VaComm->PortIsOpen());
}

TEST_F(FirmwareUpload, ALineLostInThePauseBeforeTheEndCommandFailsTheUpload) {
  // The cable is pulled once the bar is full: in the pause before the end
  // command, in which nothing is pumped, so only the write can notice.
  std::vector<int> bar;
  const QString path = Write(FirmwareFile(Payload(300)));
  InTheDialog([&] {
    Pick(path);
    QObject::connect(Fboot->BarBoot, &TGauge::progressChanged, [&](int p) {
      bar.push_back(p);
      if (p == 100) sim.Hangup();
    });
    presenter.clear();
    QTest::mouseClick(Fboot->ButtonStart, Qt::LeftButton);
  });
  EXPECT_EQ(bar.back(), 100) << "every block was acknowledged";
  EXPECT_EQ(BlockNumbersSent(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(EndCommands(), 0u);
  EXPECT_EQ(presenter.sequence(),
            (QStringList{"beep", kWarning, "beep", kFailed, "beep", "plain:Port COM niedostępny"}))
      << "the failure, not the completion, and then the loss of the line";
  EXPECT_FALSE(main().VaComm->PortIsOpen());
}

}  // namespace
}  // namespace alvo
