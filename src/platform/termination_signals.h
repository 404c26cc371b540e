#pragma once
// SIGINT, SIGTERM and SIGHUP (Ctrl+C, kill or the end of a desktop session,
// a closed terminal) as an event of the GUI thread. The handler only notes
// the signal and writes a byte to a pipe; a notifier in the event loop runs
// OnSignal wherever the loop is pumped, inside waits and modal loops too.
// A second signal, once one has been noted, ends the process at once with
// 128 + its number: the user has asked twice, or the desktop and the
// terminal both have. It first gives the open port back itself
// (last_resort_close.h), for the GUI thread may be stuck or still busy with
// the first.
#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>

class QSocketNotifier;

namespace alvo {

class TTerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TTerminationSignals(QObject* owner = nullptr);
  // Gives the signals back to the handlers they had before, and forgets one noted.
  ~TTerminationSignals() override;
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

  // Runs once, on the GUI thread, with the signal's number.
  std::function<void(int signal)> OnSignal;

  // One instance at a time takes the signals. False, with the reason, when
  // they cannot be taken; they then keep their default action.
  bool Install(QString& error);

 private:
  void Take();
  // Gives back the first `taken` signals, the pipe and the notifier.
  void Release(std::size_t taken);

  QSocketNotifier* notifier_ = nullptr;
  bool installed_ = false;
};

// A termination signal has been noted: the program is ending, and nothing
// more may go out on the line or wait out a pause. Safe on any thread.
bool TerminationRequested();

// What the program exits with, whichever loop ends last: 128 + the number of
// the termination signal noted, 0 when none has been.
int ExitStatus();

// Blocks the calling thread for the time, without pumping anything; returns
// early once a termination signal is noted, whichever thread took it.
void PauseUnlessTerminated(int milliseconds);

}  // namespace alvo
