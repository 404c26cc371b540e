#pragma once
// A horizontal progress bar. A position beyond the range shows as its end.
// Each new position, and the showing, are painted before control returns.
#include <QWidget>

#include "controls.h"

namespace alvo {

class TGauge : public TControl<QWidget> {
  Q_OBJECT

 public:
  explicit TGauge(QWidget* parent = nullptr);

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  void SetRange(int minValue, int maxValue);
  // The position shown: what was set, kept within the range.
  int Progress() const { return progress_; }
  void SetProgress(int progress);
  // Emitted with each new position shown (for accessibility tools and tests).
  Q_SIGNAL void progressChanged(int progress);
  TColor ForeColor() const { return foreColor_; }
  void SetForeColor(TColor color);
  bool ShowText() const { return showText_; }
  void SetShowText(bool show);
  // Whole percent of the range that the bar fills.
  int PercentDone() const;

  QSize sizeHint() const override;
  // Showing it paints it at once.
  void setVisible(bool visible) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int min_ = 0;
  int max_ = 100;
  int progress_ = 0;
  TColor foreColor_ = clBlack;
  bool showText_ = false;
};

}  // namespace alvo
