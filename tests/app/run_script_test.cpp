// scripts/run-built.sh, which scripts/run.sh becomes once it has built: a
// termination signal that reaches the script, sent to it alone, to its
// process group, or by its terminal (Ctrl+C, the terminal closed), ends the
// program as that signal would, and the script leaves nothing behind: no
// process of its session, no folder of its ports.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "support/qt_printers.h"
#include "support/signal_mask.h"

extern char** environ;

namespace alvo {
namespace {

struct ProcessEntry {
  pid_t pid = 0;
  pid_t session = 0;
  QByteArray name;
};

std::vector<ProcessEntry> SessionOf(pid_t session) {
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
    if (fields.size() < 4 || fields[3].toInt() != session) continue;
    out.push_back({pid, session, line.mid(open + 1, close - open - 1)});
  }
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

// How the signal reaches the script.
enum class TRoute {
  toScript,      // kill of the script's pid alone
  toGroup,       // kill of its process group
  typedCtrlC,    // Ctrl+C typed on its terminal
  closedTerminal,  // its terminal closed
};

struct SignalCase {
  const char* what;
  int signal;
  TRoute route;
  // On a terminal of its own, which stops a background group's writes to it
  // (stty tostop), or with no terminal at all, as under a service manager.
  bool onTerminal;
};

// The script in a session of its own, on a terminal or not.
class ScriptRun {
 public:
  ScriptRun(const QString& tempDir, bool onTerminal) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string var = *e;
      if (var.rfind("TMPDIR=", 0) != 0 && var.rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(var);
    }
    env.push_back("TMPDIR=" + tempDir.toStdString());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    const std::string script = ALVO_SOURCE_DIR "/scripts/run-built.sh";
    const std::string build = ALVO_BUILD_DIR;
    const std::string log = (tempDir + QStringLiteral("/../script.log")).toStdString();
    std::string slave;
    if (onTerminal) {
      master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
      slave = ptsname(master_);
      fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    std::vector<char*> envp;
    for (std::string& var : env) envp.push_back(var.data());
    envp.push_back(nullptr);
    char bash[] = "bash";
    std::vector<char*> argv = {bash, const_cast<char*>(script.c_str()), const_cast<char*>(build.c_str()), nullptr};

    pid_ = fork();
    if (pid_ != 0) return;
    // Only calls that are safe after a fork from a threaded process.
    setsid();
    int in = -1;
    int out = -1;
    if (onTerminal) {
      // The first terminal a session leader opens becomes its terminal.
      in = out = open(slave.c_str(), O_RDWR);
      termios mode{};
      tcgetattr(in, &mode);
      mode.c_lflag |= TOSTOP | ISIG;
      tcsetattr(in, TCSANOW, &mode);
    } else {
      in = open("/dev/null", O_RDONLY);
      out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    signal(SIGINT, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve("/bin/bash", argv.data(), envp.data());
    _exit(127);
  }
  ~ScriptRun() {
    if (pid_ > 0 && !status_) {
      ::kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    CloseTerminal();
  }
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  pid_t Pid() const { return pid_; }
  // What the terminal showed so far (nothing without one).
  const std::string& Shown() {
    Drain();
    return shown_;
  }
  void Type(char c) { ASSERT_EQ(write(master_, &c, 1), 1); }
  void CloseTerminal() {
    if (master_ < 0) return;
    Drain();
    close(master_);
    master_ = -1;
  }
  // The script's wait status once it has ended within the time.
  std::optional<int> WaitForEnd(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!status_ && clock.elapsed() < timeoutMs) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
      else QTest::qWait(20);
      Drain();
    }
    return status_;
  }

 private:
  // A terminal nobody reads would fill and hold up whoever writes to it.
  void Drain() {
    if (master_ < 0) return;
    char buffer[4096];
    for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;) shown_.append(buffer, static_cast<std::size_t>(n));
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::optional<int> status_;
  std::string shown_;
};

TEST(RunScript, ASignalThatReachesTheScriptEndsTheProgramAsItsOwnWouldAndLeavesNothing) {
  const std::vector<SignalCase> cases = {
      {"SIGTERM to the script alone", SIGTERM, TRoute::toScript, false},
      {"SIGINT to the script alone", SIGINT, TRoute::toScript, true},
      {"SIGHUP to the script alone", SIGHUP, TRoute::toScript, true},
      {"SIGTERM to the script's group", SIGTERM, TRoute::toGroup, false},
      {"Ctrl+C on its terminal", SIGINT, TRoute::typedCtrlC, true},
      {"its terminal closed", SIGHUP, TRoute::closedTerminal, true},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("tmp")));
    const QString tmp = temp.filePath(QStringLiteral("tmp"));
    ScriptRun script(tmp, c.onTerminal);
    // A pid of 0 or less would signal a whole process group, or every process.
    ASSERT_GT(script.Pid(), 0);

    QElapsedTimer clock;
    clock.start();
    std::optional<pid_t> program;
    while (clock.elapsed() < 60000 && !(program && Catches(*program, c.signal))) {
      QTest::qWait(20);
      program = ProgramIn(script.Pid());
    }
    ASSERT_TRUE(program && Catches(*program, c.signal)) << "the program never took the signal: " << script.Shown();

    switch (c.route) {
      case TRoute::toScript: ::kill(script.Pid(), c.signal); break;
      case TRoute::toGroup: ::kill(-script.Pid(), c.signal); break;
      case TRoute::typedCtrlC: script.Type('\x03'); break;
      case TRoute::closedTerminal: script.CloseTerminal(); break;
    }
    const std::optional<int> status = script.WaitForEnd(60000);
    ASSERT_TRUE(status) << "still running: " << Names(SessionOf(script.Pid())).toStdString() << "\n"
                        << script.Shown();
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by a signal itself";
    EXPECT_EQ(WEXITSTATUS(*status), 128 + c.signal);
    EXPECT_EQ(Names(SessionOf(script.Pid())), QString()) << "left running";
    // Qt's own run-time folder may be made there too; the script's is its ports'.
    EXPECT_EQ(QDir(tmp).entryList({QStringLiteral("alvo-ports.*")}, QDir::AllEntries | QDir::Hidden).join(u' '),
              QString())
        << "left behind";
    QFile log(temp.filePath(QStringLiteral("script.log")));
    const std::string said = script.Shown() + (log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : "");
    EXPECT_EQ(said.find("alvo-konfig:"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace alvo
