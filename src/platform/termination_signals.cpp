#include "termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace alvo {

namespace {

constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};

// Written by the handler; lock-free, so safe there.
std::atomic<int> g_noted{0};
static_assert(std::atomic<int>::is_always_lock_free);
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[kSignals.size()];
bool g_taken[kSignals.size()] = {};

extern "C" void NoteSignal(int signal) {
  int expected = 0;
  if (!g_noted.compare_exchange_strong(expected, signal)) _exit(128 + signal);
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  // The pipe never fills: only the first signal writes to it.
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
  errno = saved;
}

QString SystemError(const char* what) { return QStringLiteral("%1: %2").arg(QLatin1String(what), qt_error_string(errno)); }

}  // namespace

bool TerminationRequested() { return g_noted.load() != 0; }

TTerminationSignals::TTerminationSignals(QObject* owner) : QObject(owner) {}

TTerminationSignals::~TTerminationSignals() {
  if (installed_) Release(kSignals.size());
}

void TTerminationSignals::Release(std::size_t taken) {
  for (std::size_t i = 0; i < taken; ++i)
    if (g_taken[i]) sigaction(kSignals[i], &g_previous[i], nullptr);
  delete notifier_;
  notifier_ = nullptr;
  close(g_pipe[0]);
  close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
  g_noted = 0;
  installed_ = false;
}

bool TTerminationSignals::Install(QString& error) {
  if (installed_ || g_pipe[0] >= 0) {
    error = QStringLiteral("termination signals already taken");
    return false;
  }
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = SystemError("pipe2");
    g_pipe[0] = g_pipe[1] = -1;
    return false;
  }
  notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Take(); });

  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // A pause (nanosleep) is cut short by the signal either way; every other
  // call the GUI thread makes is restarted.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    g_taken[i] = false;
    // A signal the program was started with ignored (nohup, a background
    // job) stays ignored.
    if (sigaction(kSignals[i], nullptr, &g_previous[i]) == 0 && g_previous[i].sa_handler == SIG_IGN) continue;
    if (sigaction(kSignals[i], &action, &g_previous[i]) != 0) {
      error = SystemError("sigaction");
      Release(i);
      return false;
    }
    g_taken[i] = true;
  }
  installed_ = true;
  return true;
}

void TTerminationSignals::Take() {
  unsigned char byte = 0;
  if (read(g_pipe[0], &byte, 1) != 1) return;
  // Nothing more comes through the pipe.
  notifier_->setEnabled(false);
  if (OnSignal) OnSignal(byte);
}

}  // namespace alvo
