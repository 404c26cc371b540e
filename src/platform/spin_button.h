#pragma once
// Up and down halves that click when the mouse is released over them, repeat
// while held (400 ms after the press, then every 100 ms, in the tick world's
// time), and answer the Up, Down and space keys when focused. A press ends
// for good once the button no longer has the mouse: a modal window blocking
// it, the button hidden or disabled, the left button up wherever its release
// went.
#include <QTimer>
#include <QWidget>

#include "controls.h"

namespace alvo {

class TSpinButton : public TControl<QWidget>, public FocusEvents {
  Q_OBJECT

 public:
  enum class Half { None, Up, Down };

  explicit TSpinButton(QWidget* parent = nullptr);

  TNotifyEvent OnUpClick;
  TNotifyEvent OnDownClick;

  // The half the space bar clicks; the arrow keys move it.
  Half FocusedHalf() const { return focusedHalf_; }

  static constexpr int kFirstRepeatMs = 400;
  static constexpr int kRepeatMs = 100;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  Half HalfAt(const QPoint& pos) const;
  void Click(Half half);
  // Whether the press still has the mouse, for a release that may never come.
  bool StillHeld() const;
  // The press is over without a click.
  void EndPress();

  QTimer repeat_;
  Half pressed_ = Half::None;
  bool over_ = false;
  Half focusedHalf_ = Half::Up;
};

}  // namespace alvo
