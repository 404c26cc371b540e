#pragma once
// Runs an action once the next modal window is up (a window's creation may
// pump messages before it is shown, so a plain queued call can come too
// early); the call that opened the window returns when it closes.
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

namespace alvo::test {

inline void WhenModalOpens(std::function<void(QWidget* modal)> action) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [action, poll] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      action(modal);
      *poll = nullptr;
    } else {
      QTimer::singleShot(5, qApp, *poll);
    }
  };
  QTimer::singleShot(0, qApp, *poll);
}

}  // namespace alvo::test
