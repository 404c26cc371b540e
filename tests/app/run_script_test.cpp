// scripts/run-built.sh, which scripts/run.sh becomes once it has built: a
// termination signal sent to the script, alone or with its process group as a
// terminal sends it, ends the program as that signal would, and the script
// leaves nothing behind: no process of its session, no folder of its ports.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

#include "support/qt_printers.h"
#include "support/signal_mask.h"

namespace alvo {
namespace {

struct ProcessEntry {
  pid_t pid = 0;
  pid_t session = 0;
  QByteArray name;
};

std::vector<ProcessEntry> Processes() {
  std::vector<ProcessEntry> out;
  const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : pids) {
    bool ok = false;
    const pid_t pid = entry.toInt(&ok);
    if (!ok) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // pid (name) state ppid pgrp session ...: the name may hold spaces and parentheses.
    const QByteArray line = stat.readAll();
    const int open = line.indexOf('(');
    const int close = line.lastIndexOf(')');
    if (open < 0 || close < open) continue;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 4) continue;
    out.push_back({pid, static_cast<pid_t>(fields[3].toInt()), line.mid(open + 1, close - open - 1)});
  }
  return out;
}

std::vector<ProcessEntry> SessionOf(pid_t session) {
  std::vector<ProcessEntry> out;
  for (const ProcessEntry& p : Processes())
    if (p.session == session) out.push_back(p);
  return out;
}

std::optional<pid_t> ProgramIn(pid_t session) {
  for (const ProcessEntry& p : SessionOf(session))
    if (p.name == "alvo-konfig") return p.pid;
  return std::nullopt;
}

QString Names(const std::vector<ProcessEntry>& processes) {
  QStringList names;
  for (const ProcessEntry& p : processes) names << QStringLiteral("%1 %2").arg(p.pid).arg(QString::fromLocal8Bit(p.name));
  return names.join(QStringLiteral(", "));
}

struct SignalCase {
  int signal;
  bool toGroup;  // as a terminal sends Ctrl+C and its hang-up
};

TEST(RunScript, ASignalToTheScriptEndsTheProgramAsItsOwnWouldAndLeavesNothing) {
  const std::vector<SignalCase> cases = {
      {SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGINT, true}, {SIGHUP, true}, {SIGTERM, true},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 to the script%2").arg(QString::fromLocal8Bit(strsignal(c.signal)),
                                                          c.toGroup ? QStringLiteral("'s group") : QString())
                     .toStdString());
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    script.setProcessEnvironment(env);
    // A session of its own: what is left of it afterwards is the script's.
    script.setChildProcessModifier([] { ::setsid(); });
    script.start(QStringLiteral("bash"), {QStringLiteral(ALVO_SOURCE_DIR "/scripts/run-built.sh"),
                                         QStringLiteral(ALVO_BUILD_DIR)});
    ASSERT_TRUE(script.waitForStarted(10000));
    // A pid of 0 or less would signal a whole process group, or every process.
    const auto pid = static_cast<pid_t>(script.processId());
    ASSERT_GT(pid, 0);

    QElapsedTimer clock;
    clock.start();
    std::optional<pid_t> program;
    while (clock.elapsed() < 60000 && !(program && Catches(*program, c.signal))) {
      QTest::qWait(20);
      program = ProgramIn(pid);
    }
    ASSERT_TRUE(program && Catches(*program, c.signal))
        << "the program never took the signal: " << script.readAllStandardError().toStdString();

    ::kill(c.toGroup ? -pid : pid, c.signal);
    ASSERT_TRUE(script.waitForFinished(60000)) << "still running: " << Names(SessionOf(pid)).toStdString();
    EXPECT_EQ(script.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(script.exitCode(), 128 + c.signal);
    EXPECT_EQ(Names(SessionOf(pid)), QString()) << "left running";
    // Qt's own run-time folder may be made there too; the script's is its ports'.
    EXPECT_EQ(QDir(temp.path()).entryList({QStringLiteral("alvo-ports.*")}, QDir::AllEntries | QDir::Hidden).join(u' '),
              QString())
        << "left behind";
    const QByteArray said = script.readAllStandardError();
    EXPECT_FALSE(said.contains("alvo-konfig:")) << said.toStdString();
  }
}

}  // namespace
}  // namespace alvo
