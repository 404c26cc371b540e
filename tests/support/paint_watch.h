#pragma once
// Calls back on each paint event a widget receives, as it receives it: a
// paint that a caller finds done without pumping events happened inside the
// call. Lives as long as the widget.
#include <QEvent>
#include <QWidget>
#include <functional>

namespace alvo::test {

class PaintWatch : public QObject {
 public:
  PaintWatch(QWidget* widget, std::function<void()> onPaint) : QObject(widget), onPaint_(std::move(onPaint)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) onPaint_();
    return false;
  }

 private:
  std::function<void()> onPaint_;
};

}  // namespace alvo::test
