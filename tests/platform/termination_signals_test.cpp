// SIGINT, SIGTERM and SIGHUP as an event of the GUI thread, a second signal
// that ends the process at once, and the pauses a signal cuts short, on
// whichever thread it is taken.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <csignal>
#include <thread>
#include <vector>

#include "platform/application.h"
#include "platform/termination_signals.h"

namespace alvo {
namespace {

void Disposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void (*HandlerOf(int signal))(int) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

class TerminationSignals : public ::testing::Test {
 protected:
  TerminationSignals() {
    for (int s : {SIGINT, SIGTERM, SIGHUP}) Disposition(s, SIG_DFL);
  }
};

TEST_F(TerminationSignals, EachArrivesOnceFromTheEventLoopNotFromTheHandler) {
  for (int s : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(s));
    std::vector<int> seen;
    {
      TTerminationSignals taker;
      taker.OnSignal = [&](int signal) { seen.push_back(signal); };
      QString error;
      ASSERT_TRUE(taker.Install(error)) << error.toStdString();
      EXPECT_FALSE(TerminationRequested());
      raise(s);
      EXPECT_TRUE(TerminationRequested());
      EXPECT_TRUE(seen.empty()) << "run inside the handler";
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      EXPECT_EQ(seen, std::vector<int>{s});
    }
    // Given back as they were.
    EXPECT_FALSE(TerminationRequested());
    EXPECT_EQ(HandlerOf(s), SIG_DFL);
  }
}

TEST_F(TerminationSignals, OneTakerAtATime) {
  TTerminationSignals first;
  TTerminationSignals second;
  QString error;
  ASSERT_TRUE(first.Install(error));
  EXPECT_FALSE(second.Install(error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(TerminationSignals, ASignalStartedIgnoredStaysIgnored) {
  Disposition(SIGHUP, SIG_IGN);
  {
    TTerminationSignals taker;
    QString error;
    ASSERT_TRUE(taker.Install(error));
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
  }
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
}

TEST_F(TerminationSignals, ASecondSignalEndsTheProcessAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The first is never taken from the loop: the program is stuck.
  EXPECT_EXIT(
      {
        TTerminationSignals taker;
        QString error;
        if (!taker.Install(error)) std::_Exit(1);
        raise(SIGINT);
        raise(SIGTERM);
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
}

TEST_F(TerminationSignals, APauseEndsOnceASignalIsNoted) {
  TTerminationSignals taker;
  QString error;
  ASSERT_TRUE(taker.Install(error));
  // The pauses are far longer than any machine's delay, so only a pause
  // that waits itself out reaches them.
  constexpr int kPauseMs = 60000;
  QElapsedTimer clock;
  // Cut short while it runs.
  const pthread_t gui = pthread_self();
  std::thread sender([gui] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(gui, SIGTERM);
  });
  clock.start();
  Application.Sleep(kPauseMs);
  const qint64 cut = clock.elapsed();
  sender.join();
  EXPECT_LT(cut, kPauseMs / 2);
  // Not begun once one has been noted.
  clock.restart();
  Application.Sleep(kPauseMs);
  EXPECT_LT(clock.elapsed(), kPauseMs / 2);
  QCoreApplication::processEvents();
}

// Whether the thread is blocked in a call (the pause's), not running.
bool Blocked(pid_t thread) {
  QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  // The state follows the name, which is in parentheses and may hold spaces.
  const qsizetype name = line.lastIndexOf(')');
  return name >= 0 && line.mid(name + 2, 1) == "S";
}

TEST_F(TerminationSignals, APauseEndsOnceASignalIsNotedOnAnotherThread) {
  TTerminationSignals taker;
  QString error;
  ASSERT_TRUE(taker.Install(error));
  constexpr int kPauseMs = 60000;
  const pid_t gui = gettid();
  // A thread of the process that does not block the signal, as Qt's own do
  // not: a signal sent to the process may be taken there.
  std::thread other([gui] {
    while (!Blocked(gui)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pthread_kill(pthread_self(), SIGTERM);
  });
  QElapsedTimer clock;
  clock.start();
  Application.Sleep(kPauseMs);
  const qint64 cut = clock.elapsed();
  other.join();
  EXPECT_TRUE(TerminationRequested());
  EXPECT_LT(cut, kPauseMs / 2);
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace alvo
