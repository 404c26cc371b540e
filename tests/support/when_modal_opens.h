#pragma once
// Runs an action once the next modal window is up and on the screen (a
// window's creation may pump messages before it is shown, so a plain queued
// call can come too early, and a window not yet exposed paints nothing); the
// call that opened the window returns when it closes.
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

namespace alvo::test {

inline void WhenModalOpens(std::function<void(QWidget* modal)> action) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [action, poll] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->windowHandle() && modal->windowHandle()->isExposed()) {
      action(modal);
      *poll = nullptr;
    } else {
      QTimer::singleShot(5, qApp, *poll);
    }
  };
  QTimer::singleShot(0, qApp, *poll);
}

}  // namespace alvo::test
