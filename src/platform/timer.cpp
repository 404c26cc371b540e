#include "timer.h"

namespace alvo {

TTimer::TTimer(QObject* owner) : QObject(owner) {
  timer_.setTimerType(Qt::PreciseTimer);
  // Qt does not re-enter a timer while its timeout is being handled; the
  // queued call lets the next tick fire while a handler is still running.
  QObject::connect(&timer_, &QTimer::timeout, this, [this] {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!enabled_) return;
          ++ticksHandled_;
          FireGuarded(OnTimer, this);
        },
        Qt::QueuedConnection);
  });
  Restart();
}

void TTimer::SetInterval(int milliseconds) {
  interval_ = milliseconds;
  Restart();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void TTimer::Restart() {
  timer_.stop();
  if (enabled_ && interval_ > 0) timer_.start(TApplication::Scaled(interval_));
}

}  // namespace alvo
