#include "gauge.h"

#include <QPainter>
#include <algorithm>

namespace alvo {

TGauge::TGauge(QWidget* parent) : TControl<QWidget>(parent) {
  SetColorRole(clBtnFace, QPalette::Window, true);
  setMinimumSize(24, 12);
}

void TGauge::SetRange(int minValue, int maxValue) {
  min_ = minValue;
  max_ = std::max(minValue, maxValue);
  progress_ = std::clamp(progress_, min_, max_);
  update();
}

void TGauge::SetProgress(int progress) {
  const int clamped = std::clamp(progress, min_, max_);
  if (clamped == progress_) return;
  progress_ = clamped;
  // Painted at once, as a VCL gauge is: its callers often block right after.
  repaint();
  emit progressChanged(progress_);
}

void TGauge::setVisible(bool visible) {
  TControl<QWidget>::setVisible(visible);
  // Only a widget on the screen paints; a hidden one paints when it is shown.
  if (visible) repaint();
}

void TGauge::SetForeColor(TColor color) {
  foreColor_ = color;
  update();
}

void TGauge::SetShowText(bool show) {
  showText_ = show;
  update();
}

int TGauge::PercentDone() const {
  if (max_ == min_) return 0;
  return static_cast<int>(static_cast<long long>(progress_ - min_) * 100 / (max_ - min_));
}

QSize TGauge::sizeHint() const { return QSize(120, 18); }

void TGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(rect(), ToQColor(Color()));
  const QRect inner = frame.adjusted(1, 1, 0, 0);
  const int filled = max_ == min_ ? 0
                                  : static_cast<int>(static_cast<long long>(inner.width()) * (progress_ - min_) /
                                                     (max_ - min_));
  const QRect bar(inner.left(), inner.top(), filled, inner.height());
  painter.fillRect(bar, ToQColor(foreColor_));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(frame);
  if (showText_) {
    const QString text = QStringLiteral("%1%").arg(PercentDone());
    // The text reads in the bar's colour over the empty part and inverted over the filled part.
    painter.setPen(ToQColor(foreColor_));
    painter.drawText(inner, Qt::AlignCenter, text);
    painter.setClipRect(bar);
    painter.setPen(ToQColor(Color()));
    painter.drawText(inner, Qt::AlignCenter, text);
  }
}

}  // namespace alvo
