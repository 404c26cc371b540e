#include "application.h"

#include <QTimer>
#include <atomic>

#include "presenter.h"
#include "termination_signals.h"

namespace alvo {

TApplication Application;

namespace {
std::atomic<int> g_tickMs{100};
}

void TApplication::SetTickMilliseconds(int ms) { g_tickMs = ms > 0 ? ms : 1; }
int TApplication::TickMilliseconds() { return g_tickMs; }

int TApplication::Scaled(int milliseconds) {
  if (milliseconds <= 0) return 0;
  const long long scaled = static_cast<long long>(milliseconds) * g_tickMs / 100;
  return scaled > 0 ? static_cast<int>(scaled) : 1;
}

void TApplication::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleMessage() {
  if (!wake_) {
    wake_ = new QTimer(QCoreApplication::instance());
    wake_->setSingleShot(true);
  }
  // The window timer normally wakes the wait; this one guarantees it, at
  // most a tick from now. Left running when it is: a pass per received byte
  // would otherwise re-arm it for nothing.
  if (!wake_->isActive()) wake_->start(TickMilliseconds());
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::Sleep(int milliseconds) {
  const int ms = Scaled(milliseconds);
  if (ms <= 0) return;
  // A termination signal cuts the pause short: the program is ending, and a
  // pause of two seconds would hold it that long.
  PauseUnlessTerminated(ms);
}

void TApplication::HandleCurrentException(QObject* sender) {
  try {
    throw;
  } catch (const Exception& e) {
    HandleException(sender, e);
  } catch (const std::exception& e) {
    HandleException(sender, Exception(QString::fromLocal8Bit(e.what())));
  } catch (...) {
    HandleException(sender, Exception(QStringLiteral("Unknown exception")));
  }
}

void TApplication::HandleException(QObject* sender, const Exception& e) {
  try {
    if (OnException) {
      OnException(sender, e);
    } else {
      MessageDlg(e.Message(), TMsgDlgType::mtError);
    }
  } catch (...) {
    // The handler of last resort must not throw into the event loop.
  }
}

TQtApplication::TQtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQtApplication::notify(QObject* receiver, QEvent* event) {
  bool result = false;
  Application.Invoke(receiver, [&] { result = QApplication::notify(receiver, event); });
  return result;
}

}  // namespace alvo
