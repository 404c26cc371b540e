/*
 * Checks that the texts a window draws can be read and are not cut off, working on a fresh grab of
 * the window. TextAreasOf asks each kind of widget for its texts and asks the widget's style where
 * it draws each one. VisitShownTexts walks every widget once per tab page, and it switches each
 * tab control's page for a while before it restores it. Measure counts the colours of the grabbed
 * pixels in each area. ShownTexts gathers these measurements. ExpectReadable checks them against
 * contrast limits, and ExpectCaptionsWhole checks caption sizes against their areas.
 */
#include "shown_texts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <set>

#include "platform/controls.h"
#include "platform/gauge.h"
#include "support/contrast.h"

namespace alvo::test {

namespace {

// One text of a widget and the area it is drawn in, in the widget's coordinates.
struct TextArea {
  // The area is in the owning widget's coordinates, and Measure later moves it into the window's
  // coordinates.
  QString text;
  QRect area;
  // True for field-like texts, which are held to the field contrast limit and are not checked for
  // being cut off.
  bool value;
  // False when the text is drawn greyed out, which makes ExpectReadable skip it.
  bool enabled;
};

// If the palette uses the same foreground colour for disabled and active, a disabled widget's text
// looks normal, so it must still be measured as enabled.
bool GreysWhenDisabled(const QWidget& w) {
  const QPalette& p = w.palette();
  return p.color(QPalette::Disabled, w.foregroundRole()) != p.color(QPalette::Active, w.foregroundRole());
}

QRect LineEditTextArea(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.rect = edit.rect();
  // The line width comes from the frame metric only when the edit has a frame. This matches the
  // option the style receives when it paints, so the contents rectangle lines up with the drawn
  // text.
  option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  option.midLineWidth = 0;
  // The frame and the focus frame stay out.
  return edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).adjusted(1, 1, -1, -1);
}

// Check boxes and radio buttons give the contents area beside their indicator. Push buttons give
// their contents area inset by 1 pixel. Any other button, such as a tool button, falls back to its
// whole rectangle inset by 3 pixels on each side.
QRect ButtonTextArea(const QAbstractButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  if (qobject_cast<const QCheckBox*>(&button))
    return button.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &button);
  if (qobject_cast<const QRadioButton*>(&button))
    return button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
  if (qobject_cast<const QPushButton*>(&button))
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).adjusted(1, 1, -1, -1);
  return button.rect().adjusted(3, 3, -3, -3);
}

QRect GroupTitleArea(const QGroupBox& box) {
  QStyleOptionGroupBox option;
  option.initFrom(&box);
  option.text = box.title();
  option.lineWidth = 1;
  option.midLineWidth = 0;
  option.textAlignment = box.alignment();
  // The checkbox and flat flags change where the style puts the label, so the option has to mirror
  // the box for the label rectangle to be right.
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (box.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (box.isFlat()) option.features |= QStyleOptionFrame::Flat;
  return box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
}

QRect ComboTextArea(const QComboBox& combo) {
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  option.currentText = combo.currentText();
  // The edit field rectangle leaves out the drop-down arrow, so its colours do not join the count.
  return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
}

// The texts a widget draws itself; its child widgets draw their own.
std::vector<TextArea> TextAreasOf(const QWidget& w) {
  // A disabled widget whose palette does not grey its text is measured as enabled, as
  // GreysWhenDisabled explains.
  const bool enabled = w.isEnabled() || !GreysWhenDisabled(w);
  std::vector<TextArea> areas;
  auto add = [&](const QString& text, const QRect& area, bool value, bool itemEnabled = true) {
    // Empty texts and empty areas are dropped. An item counts as enabled only if both the widget
    // and the item are enabled.
    if (!text.isEmpty() && !area.isEmpty()) areas.push_back({text, area, value, enabled && itemEnabled});
  };
  if (auto* edit = qobject_cast<const QLineEdit*>(&w)) {
    add(edit->displayText(), LineEditTextArea(*edit), true);
  } else if (auto* label = qobject_cast<const QLabel*>(&w)) {
    // A label that shows a pixmap draws no text, so it adds nothing.
    if (label->pixmap().isNull()) add(label->text(), label->contentsRect(), false);
  } else if (auto* button = qobject_cast<const QAbstractButton*>(&w)) {
    auto* tool = qobject_cast<const QToolButton*>(button);
    // Icon-only tool buttons draw no text.
    if (!tool || tool->toolButtonStyle() != Qt::ToolButtonIconOnly) add(button->text(), ButtonTextArea(*button), false);
  } else if (auto* box = qobject_cast<const QGroupBox*>(&w)) {
    add(box->title(), GroupTitleArea(*box), false);
  } else if (auto* combo = qobject_cast<const QComboBox*>(&w)) {
    // An editable list's text is its edit's.
    if (!combo->isEditable()) add(combo->currentText(), ComboTextArea(*combo), true);
  } else if (auto* tabs = qobject_cast<const QTabBar*>(&w)) {
    // Each tab is measured in its own rectangle inset by 3 pixels, and a disabled tab counts as
    // greyed.
    for (int i = 0; i < tabs->count(); ++i)
      add(tabs->tabText(i), tabs->tabRect(i).adjusted(3, 3, -3, -3), false, tabs->isTabEnabled(i));
  } else if (auto* bar = qobject_cast<const QMenuBar*>(&w)) {
    for (QAction* a : bar->actions())
      if (a->isVisible() && !a->isSeparator())
        add(a->text().remove(u'&'), bar->actionGeometry(a).adjusted(2, 2, -2, -2), false, a->isEnabled());
  } else if (auto* menu = qobject_cast<const QMenu*>(&w)) {
    for (QAction* a : menu->actions())
      if (a->isVisible() && !a->isSeparator())
        add(a->text().remove(u'&'), menu->actionGeometry(a).adjusted(2, 1, -2, -1), false, a->isEnabled());
  } else if (auto* view = qobject_cast<const QAbstractItemView*>(&w)) {
    const QAbstractItemModel* model = view->model();
    // Only the first column of the rows directly under the root index is read.
    for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row) {
      const QModelIndex index = model->index(row, 0, view->rootIndex());
      // visualRect is in viewport coordinates. Adding the viewport's offset moves it into the
      // view's own coordinates, as TextArea requires.
      const QRect item = view->visualRect(index).translated(view->viewport()->mapTo(&w, QPoint(0, 0)));
      add(index.data().toString(), item.adjusted(1, 1, -1, -1), true, (model->flags(index) & Qt::ItemIsEnabled) != 0);
    }
  } else if (auto* panel = dynamic_cast<const TPanel*>(&w)) {
    // The panel's Caption is measured as a value, in its contents rectangle inset by 1 pixel.
    add(panel->Caption(), panel->contentsRect().adjusted(1, 1, -1, -1), true);
  } else if (auto* gauge = dynamic_cast<const TGauge*>(&w)) {
    if (gauge->ShowText())
      add(QStringLiteral("%1%").arg(gauge->PercentDone()), gauge->rect().adjusted(2, 2, -2, -2), true);
  }
  return areas;
}

// A widget without a name of its own (a list's edit, a status bar's panel, a
// static label) is named after the control it is part of, or stands in.
QString ControlName(const QWidget& w) {
  // Qt names the inner parts of its own widgets "qt_...".
  auto named = [](const QWidget* c) { return !c->objectName().isEmpty() && !c->objectName().startsWith(u"qt_"); };
  // The result is the widget's own name if it has one. Otherwise it is the nearest named ancestor
  // in the same window plus the class, such as "portBox (QLineEdit)". Failing both, it is the bare
  // class name.
  if (named(&w)) return w.objectName();
  for (const QWidget* c = w.parentWidget(); c; c = c->isWindow() ? nullptr : c->parentWidget())
    if (named(c)) return QStringLiteral("%1 (%2)").arg(c->objectName(), w.metaObject()->className());
  return QLatin1String(w.metaObject()->className());
}

// The alpha channel is dropped because contrast is judged on opaque colours.
Rgb RgbOf(QRgb c) {
  return {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
          static_cast<std::uint8_t>(qBlue(c))};
}

ShownText Measure(const QImage& shot, const QWidget& w, const QPoint& origin, const TextArea& a) {
  ShownText shown;
  shown.control = ControlName(w);
  shown.text = a.text;
  shown.value = a.value;
  shown.drawnDisabled = !a.enabled;
  // Clipping to the grab keeps pixel() inside the image.
  const QRect area = a.area.translated(origin).intersected(shot.rect());
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[shot.pixel(x, y) | 0xFF000000u];
  // An area that lies wholly outside the grab leaves the colours unset and the contrast at 1.0.
  if (counts.isEmpty()) return shown;
  QRgb background = counts.constBegin().key();
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
    if (it.value() > counts.value(background)) background = it.key();
  QRgb text = background;
  // In an area of a single colour no ratio exceeds 1.0, so the text colour stays the background
  // and the contrast stays 1.0.
  double best = 1.0;
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
    const double ratio = ContrastRatio(RgbOf(it.key()), RgbOf(background));
    if (ratio > best) {
      best = ratio;
      text = it.key();
    }
  }
  shown.background = QColor(background);
  shown.textColour = QColor(text);
  shown.contrast = best;
  return shown;
}

}  // namespace

// Values are held to the field limit and captions to the caption limit.
double ShownText::LeastContrast() const { return value ? kFieldContrast : kCaptionContrast; }

std::string ShownText::Describe() const {
  // For example: okButton "OK": #000000 on #f0f0f0, 12.34 (disabled), with the contrast given to
  // two decimals.
  return QStringLiteral("%1 \"%2\": %3 on %4, %5%6")
      .arg(control, text, textColour.name(), background.name())
      .arg(contrast, 0, 'f', 2)
      .arg(drawnDisabled ? QStringLiteral(" (disabled)") : QString())
      .toStdString();
}

namespace {

// Calls `visit` for each text the window shows, on each page of its tab
// controls in turn, with the window as drawn and the text's widget.
void VisitShownTexts(QWidget& window,
                     const std::function<void(const QImage&, const QWidget&, const QPoint&, const TextArea&)>& visit) {
  // This set is shared by every pass. A widget outside the tab controls is therefore measured only
  // once, in the first grab.
  std::set<const QWidget*> visited;
  auto visitShown = [&] {
    // The window is grabbed again on each pass so that the page just switched in is drawn.
    const QImage shot = window.grab().toImage();
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
      // Pop-ups are windows of their own; hidden pages wait for their turn.
      if (w->window() != &window || (w != &window && !w->isVisibleTo(&window)) || !visited.insert(w).second) continue;
      const QPoint origin = w->mapTo(&window, QPoint(0, 0));
      for (const TextArea& a : TextAreasOf(*w)) visit(shot, *w, origin, a);
    }
  };
  visitShown();
  // After visiting its other pages, each tab control gets its original page back, so the window's
  // state is left as it was.
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      // The current page was already measured by the first pass.
      if (i == current) continue;
      tabs->setCurrentIndex(i);
      visitShown();
    }
    tabs->setCurrentIndex(current);
  }
}

// The part of a widget's rectangle its parents leave to be seen, in the window's coordinates.
QRect SeenPart(const QWidget& w, const QRect& area) {
  QRect seen = area.translated(w.mapTo(w.window(), QPoint(0, 0)));
  // Intersecting with each ancestor up to the window cuts away any part that a parent's bounds
  // clip off.
  for (const QWidget* p = &w; p; p = p->isWindow() ? nullptr : p->parentWidget())
    seen &= QRect(p->mapTo(w.window(), QPoint(0, 0)), p->size());
  return seen;
}

}  // namespace

std::vector<ShownText> ShownTexts(QWidget& window) {
  std::vector<ShownText> shown;
  VisitShownTexts(window, [&](const QImage& shot, const QWidget& w, const QPoint& origin, const TextArea& a) {
    shown.push_back(Measure(shot, w, origin, a));
  });
  return shown;
}

void ExpectCaptionsWhole(QWidget& window, const std::string& when) {
  VisitShownTexts(window, [&](const QImage&, const QWidget& w, const QPoint&, const TextArea& a) {
    // A value longer than its field scrolls in it; a caption has no other place.
    if (a.value) return;
    const QFontMetrics metrics = w.fontMetrics();
    const std::string what = when + ": " + ControlName(w).toStdString() + " \"" + a.text.toStdString() + "\"";
    // The widget's font metrics give the width the text needs, and that width must fit inside the
    // area.
    EXPECT_LE(metrics.horizontalAdvance(a.text), a.area.width()) << what << " is cut at its end";
    // Two pixels of slack are allowed on the height.
    EXPECT_LE(metrics.height(), a.area.height() + 2) << what << " is cut at its foot";
    const QRect seen = SeenPart(w, a.area);
    EXPECT_EQ(seen.size(), a.area.size()) << what << " is cut by the window or a group it stands in";
  });
}

std::vector<ShownText> ExpectReadable(QWidget& window, const std::string& when) {
  std::vector<ShownText> texts = ShownTexts(window);
  // An empty list means nothing was found to measure, and this counts as a failure in itself.
  EXPECT_FALSE(texts.empty()) << when << ": no text measured";
  for (const ShownText& t : texts) {
    // Greyed-out texts are expected to have lower contrast, so they are not checked.
    if (!t.drawnDisabled) {
      EXPECT_GE(t.contrast, t.LeastContrast()) << when << ": " << t.Describe();
    }
  }
  return texts;
}

}  // namespace alvo::test
