// A second termination signal ends the process at once, and gives the port
// back first even when the GUI thread never took the first: its lock file
// removed, its exclusive flag cleared and the line's settings as they were
// before the open. The process that holds the port is stuck on purpose.
#include <gtest/gtest.h>
#include <termios.h>

#include <QProcess>
#include <csignal>
#include <cstring>

#include "support/port_checks.h"
#include "support/pty_pair.h"

namespace alvo {
namespace {

struct TTwoSignals {
  int first;
  int second;
};

termios SettingsOf(const test::PtyPair& pty) {
  termios settings{};
  EXPECT_EQ(tcgetattr(pty.MasterFd(), &settings), 0);
  return settings;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b) &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool SaysLine(QProcess& process, const QByteArray& line) {
  while (!process.canReadLine())
    if (!process.waitForReadyRead(30000)) return false;
  return process.readLine().trimmed() == line;
}

class SecondSignal : public ::testing::TestWithParam<TTwoSignals> {};

TEST_P(SecondSignal, GivesThePortBackBeforeTheProcessEnds) {
  const auto [first, second] = GetParam();
  test::PtyPair pty;
  const QString device = QString(pty.Pattern()).replace(QStringLiteral("%d"), QStringLiteral("0"));
  const termios before = SettingsOf(pty);
  QProcess holder;
  holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  holder.start(QStringLiteral(ALVO_STUCK_PORT_HOLDER), {pty.Pattern()});
  ASSERT_TRUE(holder.waitForStarted(30000));
  // A pid of 0 or less would signal a whole process group, or every process.
  const auto pid = static_cast<pid_t>(holder.processId());
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(SaysLine(holder, "open"));
  // Each of the three shows while the port is open.
  ASSERT_FALSE(test::LockFilesOf(device).isEmpty());
  ASSERT_EQ(test::Exclusive(pty.SlavePath().toStdString()), std::optional<bool>(true));
  ASSERT_FALSE(SameSettings(SettingsOf(pty), before));

  ::kill(pid, first);
  ASSERT_TRUE(SaysLine(holder, "noted"));
  ::kill(pid, second);
  ASSERT_TRUE(holder.waitForFinished(30000)) << "still running";
  EXPECT_EQ(holder.exitStatus(), QProcess::NormalExit) << "killed by the signal's default action";
  EXPECT_EQ(holder.exitCode(), 128 + second);
  EXPECT_EQ(test::LockFilesOf(device), QStringList());
  EXPECT_EQ(test::Exclusive(pty.SlavePath().toStdString()), std::optional<bool>(false));
  EXPECT_TRUE(SameSettings(SettingsOf(pty), before)) << "the line's settings not restored";
}

// Two different ones, as the desktop's end and a closing terminal bring, and
// Ctrl+C pressed twice.
INSTANTIATE_TEST_SUITE_P(Pairs, SecondSignal,
                         ::testing::Values(TTwoSignals{SIGTERM, SIGINT}, TTwoSignals{SIGTERM, SIGHUP},
                                           TTwoSignals{SIGINT, SIGINT}),
                         [](const auto& info) {
                           return std::string(sigabbrev_np(info.param.first)) + "Then" +
                                  sigabbrev_np(info.param.second);
                         });

}  // namespace
}  // namespace alvo
