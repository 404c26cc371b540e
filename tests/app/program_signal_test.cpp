// The program as a user starts it, ended by each termination signal: it
// takes them once started, and exits with 128 + the signal's number.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstring>

#include "support/signal_mask.h"

namespace alvo {
namespace {

TEST(ProgramSignal, EachTerminationSignalEndsTheProgramWith128PlusItsNumber) {
  for (int s : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(s));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ALVO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // A pid of 0 or less would signal a whole process group, or every process.
    const auto pid = static_cast<pid_t>(program.processId());
    ASSERT_GT(pid, 0);
    // Sent before the program has taken the signal, it would meet the default action.
    QElapsedTimer clock;
    clock.start();
    while (!Catches(pid, s) && clock.elapsed() < 30000) QTest::qWait(20);
    ASSERT_TRUE(Catches(pid, s)) << "the program never took the signal";
    ::kill(pid, s);
    ASSERT_TRUE(program.waitForFinished(30000)) << "still running";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "killed by the signal's default action";
    EXPECT_EQ(program.exitCode(), 128 + s);
    const QByteArray said = program.readAllStandardError();
    EXPECT_FALSE(said.contains("alvo-konfig:")) << said.toStdString();
  }
}

}  // namespace
}  // namespace alvo
