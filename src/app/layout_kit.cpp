/*
 * Builds the controls the window's groups use, each with its object name and an optional hint, and
 * sizes them from the control's own font. FitWidth and MinWidth add the frame that Padding
 * measures with a probe QLineEdit, so an edit sized for n characters has room for n characters.
 * Other control types get the bare text width. MakeSpin reads the stepped edit's size hint, so the
 * edit must exist before its spin.
 */
#include "app/layout_kit.h"

#include <QLineEdit>

namespace alvo::layout {

namespace {

// What an edit adds around its text (frame and margins), taken from Qt's own
// hint for a width of 17 'x' so that it follows the style.
int Padding(const QWidget* control) {
  // Only QLineEdit-based controls get padding; combos, labels and the rest return 0, so their
  // width is the text alone.
  if (!qobject_cast<const QLineEdit*>(control)) return 0;
  const int x = control->fontMetrics().horizontalAdvance(QLatin1Char('x'));
  // The probe has no parent, uses the control's font and is destroyed on return. Example: a hint
  // of 133 with 'x' at 7 px gives 133 - 119 = 14.
  QLineEdit probe;
  probe.setFont(control->font());
  return probe.sizeHint().width() - 17 * x;
}

}  // namespace

TEdit* MakeEdit(QWidget* parent, const QString& name, int maxLength, const QString& text, const QString& hint) {
  auto* edit = Make<TEdit>(parent, name);
  // A maxLength of zero or below skips the call and leaves the edit's limit untouched.
  if (maxLength > 0) edit->SetMaxLength(maxLength);
  edit->SetText(text);
  if (!hint.isEmpty()) edit->SetHint(hint);
  return edit;
}

TCheckBox* MakeBox(QWidget* parent, const QString& name, const QString& caption, const QString& hint) {
  auto* box = Make<TCheckBox>(parent, name);
  box->SetCaption(caption);
  if (!hint.isEmpty()) box->SetHint(hint);
  return box;
}

TButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint) {
  auto* button = Make<TButton>(parent, name);
  button->SetCaption(caption);
  if (!hint.isEmpty()) button->SetHint(hint);
  return button;
}

TComboBox* MakeCombo(QWidget* parent, const QString& name, const QStringList& items, int itemIndex,
                     const QString& text) {
  auto* combo = Make<TComboBox>(parent, name);
  // The items are set first so that the index refers to them.
  combo->SetItems(items);
  combo->SetItemIndex(itemIndex);
  combo->SetText(text);
  return combo;
}

TLabel* MakeLabel(QWidget* parent, const QString& caption, QWidget* names) {
  // Created directly rather than through Make, so labels get no object name.
  auto* label = new TLabel(parent);
  label->SetCaption(caption);
  if (names) label->SetFocusControl(names);
  return label;
}

TSpinButton* MakeSpin(QWidget* parent, const QString& name, const TEdit* stepped, const QString& accessibleName) {
  auto* spin = Make<TSpinButton>(parent, name);
  // Width comes from the spin's own hint and height from the edit's, so stepped must not be null.
  spin->setFixedSize(spin->sizeHint().width(), stepped->sizeHint().height());
  SetAccessibleName(spin, accessibleName);
  return spin;
}

void FitWidth(QWidget* control, int chars, QChar sample) {
  const int text = control->fontMetrics().horizontalAdvance(QString(chars, sample));
  control->setFixedWidth(text + Padding(control));
}

void MinWidth(QWidget* control, int chars) {
  control->setMinimumWidth(control->fontMetrics().averageCharWidth() * chars + Padding(control));
}

void SetAccessibleName(QWidget* control, const QString& name) { control->setAccessibleName(name); }

QGridLayout* MakeGrid(QWidget* parent) {
  auto* grid = new QGridLayout(parent);
  grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  grid->setHorizontalSpacing(kSpacing);
  grid->setVerticalSpacing(kSpacing);
  return grid;
}

}  // namespace alvo::layout
