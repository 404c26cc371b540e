#pragma once
// Message pumping, blocking pauses, the application-wide exception handler
// and the time base of the tick world.
#include <QApplication>
#include <functional>

#include "errors.h"

class QTimer;

namespace alvo {

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TExceptionEvent = std::function<void(QObject* Sender, const Exception& E)>;

class TApplication {
 public:
  // Receives every exception that leaves an event handler.
  TExceptionEvent OnException;
  // The first window created; dialogs centred on "the main window" use it.
  QWidget* MainForm = nullptr;
  // The program's name, the caption of plain message boxes (as the desktop
  // shows for a program with no title of its own). No window's title bar
  // shows it: each shows exactly its own caption.
  QString Title;

  // Handles every pending event (receive events, ticks, clicks, keys) and returns at once.
  void ProcessMessages();
  // One pass of a wait loop: like ProcessMessages, but when nothing is pending it
  // sleeps until the next event arrives, at most until the next tick.
  void HandleMessage();
  // Blocks the GUI thread without pumping anything; returns at once once a
  // termination signal has been noted, whichever thread took it.
  void Sleep(int milliseconds);

  // Runs a handler the way the event loop does: an exception that leaves it goes
  // to HandleException and never unwinds into Qt.
  template <class Handler>
  void Invoke(QObject* sender, Handler&& handler) {
    try {
      handler();
    } catch (...) {
      HandleCurrentException(sender);
    }
  }
  void HandleException(QObject* sender, const Exception& e);

  // Length of the 100 ms tick in real milliseconds. Only tests shorten it; the
  // blocking pauses scale with it so the tick world keeps its proportions.
  static void SetTickMilliseconds(int ms);
  static int TickMilliseconds();
  // Real milliseconds for a span given in the program's own time.
  static int Scaled(int milliseconds);

 private:
  // Sorts the exception being handled and passes it on to HandleException.
  void HandleCurrentException(QObject* sender);

  QTimer* wake_ = nullptr;
};

extern TApplication Application;

// Calls an event handler that the program itself has set off (a setter that
// changed a value): exceptions go back to the code that made the change.
inline void Fire(const TNotifyEvent& event, QObject* sender) {
  if (event) event(sender);
}

// Calls an event handler for something the user or the system did.
inline void FireGuarded(const TNotifyEvent& event, QObject* sender) {
  if (event) Application.Invoke(sender, [&] { event(sender); });
}

// The Qt application object: exceptions that reach Qt's own dispatch are sent
// to the application handler as well.
class TQtApplication : public QApplication {
 public:
  TQtApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace alvo
