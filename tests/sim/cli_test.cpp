/*
 * Tests the simulator's option parsing, its help text and its frame-log lines as plain functions,
 * then runs the built simulator as a child process. SimProgram spawns the child with its stdout on
 * a pipe, which FirstLine reads, and its stderr in a file inside a fresh temporary folder. A test
 * reads the pseudo-terminal device the child prints first, talks to it through TPtyClient, ends it
 * with a signal, and checks the exit status, the link, the log, the firmware file and stderr.
 * Start and TearDown kill any child still running, and Exit reaps it and turns its status into a
 * shell-style code.
 */
#include "sim/cli.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "sim_test_support.h"

// Gives posix_spawn this process's environment to pass on to the child.
extern char** environ;

namespace alvo::sim {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, TakesEveryOption) {
  // The list options are parsed into sets and maps. "253,4" becomes the set {4, 253}, "3:1400,4:0"
  // pairs each count with milliseconds, and "101:0,101:2,1:5" is grouped by command into 101 → {0,
  // 2} and 1 → {5}. 4294967295 is the largest 32-bit seed, and --instant turns pacing off.
  const TCommandLine cl = ParseCommandLine({"--password", "1234", "--version-char", "5", "--instant", "--silent",
                                            "253,4", "--silent-after", "7", "--bad-sum", "1", "--split", "--noise",
                                            "3", "--noise-with-t", "--delay", "40", "--drop-acks", "2",
                                            "--drop-ack-at", "3,300", "--glue-ack-at", "5", "--late-ack-at", "2,7",
                                            "--hold-ack-at", "3:1400,4:0", "--lose-frame-at", "101:0,101:2,1:5",
                                            "--boot-window", "900",
                                            "--modem-step", "10", "--steady", "--log", "f.log", "--link", "/tmp/com0",
                                            "--firmware-out", "fw.bin", "--poor-line", "4294967295"});
  const TControllerOptions& c = cl.options.controller;
  const TLineOptions& l = cl.options.line;
  EXPECT_EQ(c.password, "1234");
  EXPECT_EQ(c.versionChar, '5');
  EXPECT_FALSE(l.paced);
  EXPECT_EQ(c.silentCommands, (std::set<std::uint8_t>{4, 253}));
  EXPECT_EQ(c.silentAfter, 7u);
  EXPECT_EQ(c.badSumCommands, (std::set<std::uint8_t>{1}));
  EXPECT_TRUE(l.split);
  EXPECT_EQ(l.noiseBytes, 3u);
  EXPECT_TRUE(l.noiseWithStart);
  EXPECT_EQ(l.replyDelay, Millis(40));
  EXPECT_EQ(c.dropAcks, 2u);
  EXPECT_EQ(c.dropAckAt, (std::set<unsigned>{3, 300}));
  EXPECT_EQ(c.glueAckAt, (std::set<unsigned>{5}));
  EXPECT_EQ(c.lateAckAt, (std::set<unsigned>{2, 7}));
  EXPECT_EQ(c.holdAckAt, (std::map<unsigned, Millis>{{3, Millis(1400)}, {4, Millis(0)}}));
  EXPECT_EQ(c.lostFrames, (std::map<std::uint8_t, std::set<unsigned>>{{101, {0, 2}}, {1, {5}}}));
  EXPECT_EQ(cl.firmwarePath, "fw.bin");
  EXPECT_EQ(c.bootWindow, Millis(900));
  EXPECT_EQ(c.modemStep, Millis(10));
  EXPECT_TRUE(c.steadyStatus);
  EXPECT_EQ(cl.logPath, "f.log");
  EXPECT_EQ(cl.linkPath, "/tmp/com0");
  // The designated initializer sets only the seed, so every other field must equal TPoorLine's own
  // default.
  EXPECT_EQ(c.poorLine, (TPoorLine{.seed = 4294967295u})) << "the seed, with the other defaults";
  EXPECT_FALSE(cl.help);
}

TEST(CommandLine, DefaultsServeTheProgram) {
  const TCommandLine cl = ParseCommandLine({});
  EXPECT_EQ(cl.options.controller.password, "5927");
  EXPECT_EQ(cl.options.controller.versionChar, '3');
  EXPECT_EQ(cl.options.controller.bootWindow, Millis(2500));
  EXPECT_TRUE(cl.options.line.paced);
  // Without --silent-after or --poor-line, those optionals stay empty rather than taking a value.
  EXPECT_FALSE(cl.options.controller.silentAfter.has_value());
  EXPECT_FALSE(cl.options.controller.steadyStatus);
  EXPECT_FALSE(cl.options.controller.poorLine.has_value());
}

// The help wraps its lines; this reads it as one, each run of spaces one space.
std::string HelpAsOneLine() {
  std::string help;
  std::istringstream words(kUsage);
  // The >> operator splits on any whitespace, newlines included, so "access\n      password"
  // becomes "access password" and a fragment matches across the help's line wrapping.
  for (std::string word; words >> word;) help += (help.empty() ? "" : " ") + word;
  return help;
}

// The help text states the controller's defaults; it must follow them.
TEST(CommandLine, HelpGivesTheControllersDefaults) {
  // The defaults come from a default-constructed TControllerOptions, so a changed default with an
  // unchanged help text fails this test.
  const TControllerOptions d;
  const std::string help = HelpAsOneLine();
  for (const std::string& fragment : {
           "--password CODE access password at power-up (default " + d.password + ",",
           "--version-char C firmware version character in the login reply (default " + std::string(1, d.versionChar) +
               ")",
           "--boot-window MS how long the bootloader waits for a first block (default " +
               std::to_string(d.bootWindow.count()) + ")",
           "--modem-step MS time per GSM modem start-up state (default " + std::to_string(d.modemStep.count()) + ")",
       })
    EXPECT_NE(help.find(fragment), std::string::npos) << fragment;
}

// The help text states the poor line's defaults; it must follow them.
TEST(CommandLine, HelpGivesThePoorLinesDefaults) {
  const TPoorLine d;
  // Rounds to whole percent; for example, a share of 0.05 gives static_cast<int>(5.5) = 5, written
  // "5%". The seconds use the stream's default formatting, so 1500 ms prints as "1.5 s".
  const auto percent = [](double share) { return std::to_string(static_cast<int>(share * 100 + 0.5)) + "%"; };
  const auto seconds = [](Millis m) {
    std::ostringstream s;
    s << m.count() / 1000.0;
    return s.str() + " s";
  };
  const std::string help = HelpAsOneLine();
  for (const std::string& fragment : {
           percent(d.drop) + " lost",
           percent(d.late) + " late by up to " + seconds(d.maxDelay),
           percent(d.pastLastTry) + " held " + seconds(d.pastFrom).substr(0, seconds(d.pastFrom).size() - 2) + " to " +
               seconds(d.pastTo),
           percent(d.badSum) + " with a wrong sum",
           percent(d.noise) + " after 1 to " + std::to_string(d.maxNoiseBytes) + " stray bytes",
           percent(d.doubled) + " twice",
       })
    EXPECT_NE(help.find(fragment), std::string::npos) << fragment;
  // noiseWithStart is not among the fragments because the help gives it in words, not as a
  // percent.
  EXPECT_DOUBLE_EQ(d.noiseWithStart, 0.5) << "the help says half";
}

TEST(CommandLine, RefusesWhatItDoesNotKnow) {
  // Each entry breaks one rule: an unknown option, a missing value, a number outside a byte or
  // outside 32 bits, an empty list item, a negative number, trailing characters, a two-character
  // version, a pair without its colon or value, or a non-number.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"}, {"--password"}, {"--silent", "256"}, {"--silent", "1,,2"}, {"--silent", "x"},
      {"--delay", "-1"}, {"--noise", "3x"}, {"--version-char", "12"}, {"--drop-acks", ""},
      {"--drop-ack-at", "1,-2"}, {"--late-ack-at", "x"}, {"--hold-ack-at", "3"}, {"--hold-ack-at", "3:"},
      {"--hold-ack-at", "3:1,"}, {"--hold-ack-at", "x:5"}, {"--lose-frame-at", "256:0"}, {"--lose-frame-at", "101"},
      {"--lose-frame-at", "101:-1"}, {"--firmware-out"}, {"--poor-line"}, {"--poor-line", "4294967296"},
      {"--poor-line", "-1"}, {"--poor-line", "x"},
  };
  // Streams the first argument so a failure shows which entry was accepted.
  for (const auto& args : bad) EXPECT_THROW(ParseCommandLine(args), TUsageError) << args[0];
}

TEST(FrameLog, OneLineWithModeCommandAndPayload) {
  const TimePoint start{};
  EXPECT_EQ(FrameLogLine({start + Millis(12345), 253, "G", TControllerMode::cmNormal}, start),
            "12.345 normal cmd=253 len=1 47");
  EXPECT_EQ(FrameLogLine({start, 102, "", TControllerMode::cmBootloader}, start), "0.000 bootloader cmd=102 len=0");
}

// The real program, run as a script would run it.
class SimProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder name into the array in place, so the array must be writable and
    // dir copies the result.
    char pattern[] = "/tmp/alvo-sim-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // The child is killed before the folder is removed, so it can no longer write into the folder.
    Kill();
    if (out >= 0) close(out);
    fs::remove_all(dir);
  }

  void Kill() {
    if (pid <= 0) return;
    // SIGKILL cannot be caught. waitpid reaps the child, and pid = -1 makes Stop and Exit refuse
    // to act afterwards.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }

  // Its output comes through a pipe, its errors go to a file.
  void Start(std::vector<std::string> args) {
    args.insert(args.begin(), ALVO_SIM_PROGRAM);
    std::vector<char*> argv;
    // argv points into the strings of args, which live until the end of Start, after the spawn has
    // copied them.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Any earlier child and its pipe are ended first, so pid and out always refer to the newest
    // run.
    Kill();
    if (out >= 0) close(out);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const std::string errors = ErrorsPath();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // stderr is truncated at each spawn, so Errors sees only this run's messages.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, so a read returns 0 once the child has gone and FirstLine
    // stops early.
    close(pipeFds[1]);
    out = pipeFds[0];
  }

  // Everything the program printed until the first newline or the time ran out.
  std::string FirstLine(Millis timeout) {
    std::string text;
    const TimePoint until = Clock::now() + timeout;
    while (text.find('\n') == std::string::npos && Clock::now() < until) {
      pollfd p{out, POLLIN, 0};
      // The 50 ms poll lets the loop recheck the deadline; a timeout or an interrupted poll both
      // simply retry.
      if (poll(&p, 1, 50) <= 0) continue;
      char buffer[256];
      const ssize_t n = read(out, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    // If no newline came, find gives npos and substr returns everything read, possibly "".
    return text.substr(0, text.find('\n'));
  }

  int Stop(int signal) {
    // kill(-1) would signal every process there is.
    if (pid <= 0) {
      ADD_FAILURE() << "no simulator running to stop";
      return -1;
    }
    kill(pid, signal);
    return Exit();
  }

  // The exit status once it has ended, as a shell gives it; -1 for one still
  // running after a time that only a fault exceeds.
  int Exit() {
    if (pid <= 0) return -1;
    const TimePoint until = Clock::now() + Millis(10'000);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < until) usleep(10'000);
    if (ended == 0) return -1;  // killed by the next Start or TearDown
    pid = -1;
    // For example, an end by SIGTERM (15) gives 143, as a shell reports it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string ErrorsPath() const { return dir + "/stderr"; }
  std::string Errors() const { return ReadWhole(ErrorsPath()); }

  static std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::string dir;
  pid_t pid = -1;
  int out = -1;
};

TEST_F(SimProgram, PrintsTheDeviceFirstMakesTheLinkAndCleansUp) {
  const std::string link = dir + "/com0";
  const std::string log = dir + "/frames.log";
  // A dangling link already sits at the path, and the program must replace it with its own.
  fs::create_symlink("/nonexistent/stale", link);  // left by an earlier run
  Start({"--instant", "--link", link, "--log", log});
  const std::string device = FirstLine(Millis(3000));
  // rfind with position 0 is a prefix test: the first line must start with /dev/pts/.
  ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
  EXPECT_EQ(fs::read_symlink(link), device);

  // Two clients in turn, each opening the link afresh. Each login appears in the log as one line,
  // with "5927" written as the bytes 35 39 32 37.
  for (int i = 0; i < 2; ++i) {
    test::TPtyClient client(link);
    client.Send(cmdLogin, "5927");
    EXPECT_EQ(client.AwaitReply(Millis(1000)), (test::TReply{1, "T3"}));
  }

  EXPECT_EQ(Stop(SIGTERM), 0);
  EXPECT_FALSE(fs::is_symlink(link));
  std::ifstream in(log);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    EXPECT_NE(line.find("normal cmd=1 len=4 35 39 32 37"), std::string::npos) << line;
  }
  EXPECT_EQ(lines, 2);
}

// 32 KiB, the program's largest: the image is kept whole, records or not.
TEST_F(SimProgram, WritesTheFirmwareOfACompletedUpload) {
  const std::string image = dir + "/firmware.bin";
  // Content that already exists shows whether the file was replaced, and when.
  std::ofstream(image) << "an earlier image";
  Start({"--instant", "--firmware-out", image});
  test::TPtyClient client(FirstLine(Millis(3000)));
  EXPECT_FALSE(fs::exists(image + ".part")) << "the check at start leaves nothing behind";
  client.Send(cmdRestart, "B");
  Bytes sent;
  // 256 blocks of 128 bytes make 32768 bytes. The first byte is the block number, 0 to 255, and
  // the fill cycles through 'a' to 'z'.
  for (int block = 0; block < 256; ++block) {
    const Bytes data(128, static_cast<char>('a' + block % 26));
    client.Send(cmdFirmwareBlock, Bytes(1, static_cast<char>(block)) + data);
    // Each block must be answered with a single "!" before the next block is sent.
    ASSERT_EQ(client.ReadBytes(1, Millis(1000)), std::vector<Bytes>{"!"}) << block;
    sent += data;
  }
  EXPECT_EQ(ReadWhole(image), "an earlier image") << "only once the upload has ended";
  client.Send(cmdFirmwareEnd, "K");
  // The file is written after the end command is handled, apart from this test's timing, so the
  // test polls for up to 300 × 10 ms = 3 s.
  for (int i = 0; i < 300 && ReadWhole(image) != sent; ++i) usleep(10'000);
  EXPECT_EQ(ReadWhole(image), sent);
  EXPECT_FALSE(fs::exists(image + ".part"));
  EXPECT_EQ(Stop(SIGTERM), 0);
  EXPECT_EQ(Errors(), "");
}

// Only an upload that a block came in completes: after an end command with
// none since the restart, the file holds the image it held.
TEST_F(SimProgram, AnEndWithNoBlockLeavesTheFirmwareFileAsItWas) {
  const std::string image = dir + "/firmware.bin";
  std::ofstream(image) << "an earlier image";
  Start({"--instant", "--firmware-out", image});
  test::TPtyClient client(FirstLine(Millis(3000)));
  const auto block = [&](char fill) {
    // Every block here is numbered 0 and holds 128 bytes of one fill.
    client.Send(cmdFirmwareBlock, Bytes(1, '\0') + Bytes(128, fill));
    EXPECT_EQ(client.ReadBytes(1, Millis(1000)), std::vector<Bytes>{"!"});
  };
  const struct {
    const char* what;
    std::function<void()> before;
  } cases[] = {
      {"the end straight after the restart", [] {}},
      {"a block, then a fresh restart", [&] {
         block('p');
         client.Send(cmdRestart, "B");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    client.Send(cmdRestart, "B");
    c.before();
    client.Send(cmdFirmwareEnd, "K");
    // Handled in order: once the log-in is answered, the end has been too.
    client.Send(cmdLogin, "5927");
    EXPECT_EQ(client.AwaitReply(Millis(1000)), (test::TReply{1, "T3"}));
    EXPECT_EQ(ReadWhole(image), "an earlier image");
    EXPECT_FALSE(fs::exists(image + ".part"));
  }
  // The next upload that completes is written.
  client.Send(cmdRestart, "B");
  block('q');
  client.Send(cmdFirmwareEnd, "K");
  for (int i = 0; i < 300 && ReadWhole(image) != Bytes(128, 'q'); ++i) usleep(10'000);
  EXPECT_EQ(ReadWhole(image), Bytes(128, 'q'));
  EXPECT_EQ(Stop(SIGTERM), 0);
  EXPECT_EQ(Errors(), "");
}

// A closed terminal (SIGHUP) too: a link left behind would lead to whatever
// terminal takes the device's number next.
TEST_F(SimProgram, EachStopSignalEndsItAndRemovesTheLink) {
  const std::string link = dir + "/com0";
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    Start({"--instant", "--link", link});
    const std::string device = FirstLine(Millis(3000));
    ASSERT_EQ(fs::read_symlink(link), device);
    EXPECT_EQ(Stop(signal), 0);
    // symlink_status does not follow the link, so even a dangling link would count as still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
  }
}

// Refused before any device is served: the file named with the reason, no
// device, no link.
TEST_F(SimProgram, RefusesAFirmwareOrLogFileItCannotWrite) {
  fs::create_directory(dir + "/folder");
  std::ofstream(dir + "/file") << "not a folder";
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir + "/missing/out", std::strerror(ENOENT)},
      {dir + "/file/out", std::strerror(ENOTDIR)},
      {dir + "/folder", std::strerror(EISDIR)},
  };
  const std::string link = dir + "/com0";
  for (const char* option : {"--firmware-out", "--log"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(option) + " " + c.path);
      Start({"--instant", "--link", link, option, c.path});
      EXPECT_EQ(Exit(), 1);
      // The child has already ended, so the pipe is at its end and FirstLine returns "".
      EXPECT_EQ(FirstLine(Millis(1000)), "") << "no device";
      EXPECT_EQ(Errors(), "alvo-sim: cannot write " + c.path + ": " + c.reason + "\n");
      EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    }
  }
  // The refused folder path is untouched, and nothing named ".part" was made beside it.
  EXPECT_TRUE(fs::is_directory(dir + "/folder"));
  EXPECT_FALSE(fs::exists(dir + "/folder.part"));
}

// A log that fails later (a full disk) is said once, and the controller
// serves on without it.
TEST_F(SimProgram, SaysSoWhenTheLogCannotBeWrittenLater) {
  // /dev/full can be opened, but every write to it fails with ENOSPC. The start-up check therefore
  // passes, and the failure shows only at the first logged frame.
  Start({"--instant", "--log", "/dev/full"});
  test::TPtyClient client(FirstLine(Millis(3000)));
  for (int i = 0; i < 2; ++i) {
    client.Send(cmdLogin, "5927");
    EXPECT_EQ(client.AwaitReply(Millis(1000)), (test::TReply{1, "T3"})) << i;
  }
  // Two frames were logged, but the message appears only once.
  EXPECT_EQ(Errors(), std::string("alvo-sim: cannot write /dev/full: ") + std::strerror(ENOSPC) + "\n");
  EXPECT_EQ(Stop(SIGTERM), 0);
}

// The line failing under it: here its poll refused once it may hold fewer
// descriptors than it watches. It must not go on answering nothing.
TEST_F(SimProgram, SaysWhyItStopsServingAndRemovesItsLink) {
  const std::string link = dir + "/com0";
  Start({"--instant", "--link", link});
  test::TPtyClient client(FirstLine(Millis(3000)));
  rlimit files{};
  // Reads the child's open-file limit, then lowers only its soft limit to 1, leaving the hard
  // limit as it was.
  ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, nullptr, &files), 0) << std::strerror(errno);
  files.rlim_cur = 1;
  ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &files, nullptr), 0) << std::strerror(errno);
  client.Send(cmdLogin, "5927");  // wakes it into its next poll
  EXPECT_EQ(Exit(), 1);
  EXPECT_EQ(Errors(), std::string("alvo-sim: stopped serving: ppoll: ") + std::strerror(EINVAL) + "\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

// One that fails after the start (the folder gone, as good as a full disk) is
// said on stderr, and the controller serves on.
TEST_F(SimProgram, SaysSoWhenTheFirmwareFileCannotBeWrittenLater) {
  const std::string folder = dir + "/out";
  fs::create_directory(folder);
  Start({"--instant", "--firmware-out", folder + "/fw.bin"});
  test::TPtyClient client(FirstLine(Millis(3000)));
  // The folder is removed after the start-up check has passed, so the failure can show only when
  // the image is written.
  fs::remove_all(folder);
  client.Send(cmdRestart, "B");
  client.Send(cmdFirmwareBlock, Bytes(1, '\0') + Bytes(128, 'a'));
  ASSERT_EQ(client.ReadBytes(1, Millis(1000)), std::vector<Bytes>{"!"});
  client.Send(cmdFirmwareEnd, "K");
  client.Send(cmdLogin, "5927");
  EXPECT_EQ(client.AwaitReply(Millis(1000)), (test::TReply{1, "T3"}));
  EXPECT_EQ(Errors(), "alvo-sim: cannot write " + folder + "/fw.bin: " + std::strerror(ENOENT) + "\n");
  EXPECT_EQ(Stop(SIGTERM), 0);
}

TEST_F(SimProgram, HelpAndBadOptions) {
  Start({"--help"});
  // --help prints its usage on stdout and exits 0; an unknown option exits 2 with the reason on
  // stderr.
  EXPECT_NE(FirstLine(Millis(3000)).find("Usage: alvo-sim"), std::string::npos);
  EXPECT_EQ(Exit(), 0);

  Start({"--no-such-option"});
  EXPECT_EQ(Exit(), 2);
  EXPECT_NE(Errors().find("unknown option \"--no-such-option\""), std::string::npos) << Errors();
}

TEST_F(SimProgram, LeavesAFileInPlaceOfTheLinkAlone) {
  const std::string path = dir + "/com0";
  // A regular file, not a link, stands at the link path; the program must exit 1 and leave the
  // file in place.
  std::ofstream(path) << "mine";
  Start({"--instant", "--link", path});
  EXPECT_EQ(Exit(), 1);
  EXPECT_TRUE(fs::is_regular_file(path));
}

}  // namespace
}  // namespace alvo::sim
