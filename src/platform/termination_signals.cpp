#include "termination_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "last_resort_close.h"

namespace alvo {

namespace {

constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};

// Written by the handler; lock-free, so safe there.
std::atomic<int> g_noted{0};
static_assert(std::atomic<int>::is_always_lock_free);
// Made by the first Install and never closed: a handler still running on
// another thread while the signals are given back writes into this pipe, not
// into a file opened later under the same number.
int g_pipe[2] = {-1, -1};
// Read by a pause on any thread, to know whether the pipe stands for a taker.
std::atomic<bool> g_installed{false};
struct sigaction g_previous[kSignals.size()];
bool g_taken[kSignals.size()] = {};

extern "C" void NoteSignal(int signal) {
  int expected = 0;
  if (!g_noted.compare_exchange_strong(expected, signal)) {
    // The GUI thread may be stuck, or still busy with the first: the port is
    // given back here.
    CloseArmedPortNow();
    _exit(128 + signal);
  }
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  // The pipe never fills: only the first signal writes to it.
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
  errno = saved;
}

// A byte left by a signal of an earlier taker belongs to none.
void Drain() {
  unsigned char bytes[16];
  while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

QString SystemError(const char* what) { return QStringLiteral("%1: %2").arg(QLatin1String(what), qt_error_string(errno)); }

timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

long long NanosecondsBetween(const timespec& from, const timespec& to) {
  return (static_cast<long long>(to.tv_sec) - from.tv_sec) * 1000000000LL + (to.tv_nsec - from.tv_nsec);
}

}  // namespace

bool TerminationRequested() { return g_noted.load() != 0; }

int ExitStatus() {
  const int signal = g_noted.load();
  return signal != 0 ? 128 + signal : 0;
}

void PauseUnlessTerminated(int milliseconds) {
  const timespec start = Now();
  const long long length = static_cast<long long>(milliseconds) * 1000000LL;
  // Only polled here: the notifier takes the byte. Without a taker the pause
  // ends only with its time (poll skips a negative descriptor).
  pollfd pipe{g_installed.load() ? g_pipe[0] : -1, POLLIN, 0};
  while (!TerminationRequested()) {
    const long long left = length - NanosecondsBetween(start, Now());
    if (left <= 0) return;
    timespec wait{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
    const int ready = ppoll(&pipe, 1, &wait, nullptr);
    if (ready > 0) return;
    if (ready < 0 && errno != EINTR) {
      // Still a pause, cut short only by a signal the GUI thread takes itself.
      while (!TerminationRequested() && nanosleep(&wait, &wait) != 0 && errno == EINTR) {
      }
      return;
    }
  }
}

TTerminationSignals::TTerminationSignals(QObject* owner) : QObject(owner) {}

TTerminationSignals::~TTerminationSignals() {
  if (installed_) Release(kSignals.size());
}

void TTerminationSignals::Release(std::size_t taken) {
  for (std::size_t i = 0; i < taken; ++i)
    if (g_taken[i]) sigaction(kSignals[i], &g_previous[i], nullptr);
  delete notifier_;
  notifier_ = nullptr;
  g_installed = false;
  Drain();
  g_noted = 0;
  installed_ = false;
}

bool TTerminationSignals::Install(QString& error) {
  if (g_installed.load()) {
    error = QStringLiteral("termination signals already taken");
    return false;
  }
  if (g_pipe[0] < 0) {
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      error = SystemError("pipe2");
      g_pipe[0] = g_pipe[1] = -1;
      return false;
    }
  } else {
    Drain();
  }
  installed_ = true;
  g_installed = true;
  notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Take(); });

  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // A pause polls the pipe and is cut short either way; every other call
  // the GUI thread makes is restarted.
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
