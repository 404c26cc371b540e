/*
 * A two-half spin button. A left press picks the half under the pointer and starts repeat_, whose
 * first timeout comes after the scaled kFirstRepeatMs and each later one after the scaled
 * kRepeatMs. Ticks click only while the pointer is over the pressed half. A release over that half
 * gives one more click, and a release elsewhere gives none. Each tick first asks StillHeld, and
 * the blocked, hide and disable events call EndPress, so a press whose release never comes stops
 * without a click. Painting reads pressed_, over_ and focusedHalf_, so each change to them is
 * followed by update().
 */
#include "spin_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace alvo {

TSpinButton::TSpinButton(QWidget* parent) : TControl<QWidget>(parent) {
  SetColorRole(clBtnFace, QPalette::Button, false);
  setFocusPolicy(Qt::StrongFocus);
  repeat_.setSingleShot(false);
  // A coarse timer may fire 5 % early: a held half repeats after 400 ms, not 380.
  repeat_.setTimerType(Qt::PreciseTimer);
  // The interval is reset on every tick, so only the first timeout of a press uses the long delay.
  // Leaving the half keeps the timer running but holds back clicks until the pointer returns.
  QObject::connect(&repeat_, &QTimer::timeout, this, [this] {
    if (!StillHeld()) {
      EndPress();
      return;
    }
    repeat_.setInterval(TApplication::Scaled(kRepeatMs));
    if (over_) Click(pressed_);
  });
}

QSize TSpinButton::sizeHint() const { return QSize(16, 22); }

TSpinButton::Half TSpinButton::HalfAt(const QPoint& pos) const {
  if (!rect().contains(pos)) return Half::None;
  // At the 16 by 22 size hint, y 0 to 10 is Up and y 11 to 21 is Down.
  return pos.y() < height() / 2 ? Half::Up : Half::Down;
}

void TSpinButton::Click(Half half) {
  if (half == Half::Up) FireGuarded(OnUpClick, this);
  if (half == Half::Down) FireGuarded(OnDownClick, this);
}

bool TSpinButton::StillHeld() const {
  if (pressed_ == Half::None || !isVisible() || !isEnabled()) return false;
  // A release that went to a blocked window, or to another program, still
  // shows in the application's button state.
  if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return false;
  // Another widget holding the mouse grab, or an open popup, has taken the pointer away from this
  // press.
  const QWidget* grabber = QWidget::mouseGrabber();
  if (grabber && grabber != this) return false;
  if (QApplication::activePopupWidget()) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  return !modal || modal == window();
}

void TSpinButton::EndPress() {
  repeat_.stop();
  // It is reached from several events and from the timer; once the press is already over, it only
  // stops the timer.
  if (pressed_ == Half::None) return;
  pressed_ = Half::None;
  over_ = false;
  update();
}

bool TSpinButton::event(QEvent* event) {
  // Its release goes to the modal window, or nowhere.
  if (event->type() == QEvent::WindowBlocked) EndPress();
  return TControl<QWidget>::event(event);
}

void TSpinButton::hideEvent(QHideEvent* event) {
  EndPress();
  TControl<QWidget>::hideEvent(event);
}

void TSpinButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange && !isEnabled()) EndPress();
  TControl<QWidget>::changeEvent(event);
}

void TSpinButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = HalfAt(event->position().toPoint());
  if (pressed_ == Half::None) return;
  focusedHalf_ = pressed_;
  over_ = true;
  repeat_.start(TApplication::Scaled(kFirstRepeatMs));
  update();
}

void TSpinButton::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ == Half::None) return;
  const bool over = HalfAt(event->position().toPoint()) == pressed_;
  if (over != over_) {
    over_ = over;
    update();
  }
}

void TSpinButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || pressed_ == Half::None) return;
  repeat_.stop();
  const Half half = pressed_;
  // State is cleared before the click, so a handler that opens a modal window or hides the button
  // finds no press left to end.
  pressed_ = Half::None;
  over_ = false;
  update();
  if (HalfAt(event->position().toPoint()) == half) Click(half);
}

void TSpinButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      focusedHalf_ = Half::Up;
      Click(Half::Up);
      update();
      return;
    case Qt::Key_Down:
      focusedHalf_ = Half::Down;
      Click(Half::Down);
      update();
      return;
    case Qt::Key_Space:
      // focusedHalf_ is never None, so space always clicks one half; the focus does not move, so
      // no repaint is needed.
      Click(focusedHalf_);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void TSpinButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int h = height() / 2;
  // The lower half takes the remainder, so an odd height such as 23 gives halves of 11 and 12.
  const QRect halves[2] = {QRect(0, 0, width(), h), QRect(0, h, width(), height() - h)};
  for (int i = 0; i < 2; ++i) {
    const Half half = i == 0 ? Half::Up : Half::Down;
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = halves[i];
    button.state |= (pressed_ == half && over_) ? QStyle::State_Sunken : QStyle::State_Raised;
    if (hasFocus() && focusedHalf_ == half) button.state |= QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = halves[i].adjusted(3, 2, -3, -2);
    style()->drawPrimitive(half == Half::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow,
                           &painter, this);
  }
}

}  // namespace alvo
