#pragma once
// The window timer. Its handler may pump messages, and ticks still arrive
// inside it: each tick is delivered as a queued call, so a wait started from
// a tick sees the ticks that follow.
#include <QObject>
#include <QTimer>
#include <atomic>

#include "application.h"

namespace alvo {

class TTimer : public QObject {
  Q_OBJECT

 public:
  explicit TTimer(QObject* owner = nullptr);

  TNotifyEvent OnTimer;

  // In the program's milliseconds; the tick length setting scales it.
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // How many ticks have been handled; tests use it to wait for ticks and, from
  // other threads, to stamp what happens in the tick world.
  long long TicksHandled() const { return ticksHandled_.load(std::memory_order_relaxed); }

 private:
  void Restart();

  QTimer timer_;
  int interval_ = 1000;
  bool enabled_ = true;
  std::atomic<long long> ticksHandled_{0};
};

}  // namespace alvo
