#pragma once
// What the main window's group builders share: controls created with their
// name, labels that name their control, widths measured in the window's font
// and the spacing every group uses.
#include <QGridLayout>
#include <QString>

#include "platform/controls.h"
#include "platform/spin_button.h"

namespace alvo::layout {

// Spacing and margins of every group, so the bands line up; tight enough that
// the window fits a 1366 x 768 screen in a family with tall lines (Noto Sans).
constexpr int kSpacing = 3;
constexpr int kMargin = 2;

template <class T>
T* Make(QWidget* parent, const QString& name) {
  auto* control = new T(parent);
  control->setObjectName(name);
  return control;
}

// An empty, editable edit unless told otherwise; maxLength 0 is unlimited.
TEdit* MakeEdit(QWidget* parent, const QString& name, int maxLength, const QString& text = {},
                const QString& hint = {});
TCheckBox* MakeBox(QWidget* parent, const QString& name, const QString& caption = {}, const QString& hint = {});
TButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint = {});
TComboBox* MakeCombo(QWidget* parent, const QString& name, const QStringList& items, int itemIndex,
                     const QString& text);
// A static label; when it names a control it becomes that control's buddy.
TLabel* MakeLabel(QWidget* parent, const QString& caption, QWidget* names = nullptr);
// A limit's spin button, as tall as the edit it steps.
TSpinButton* MakeSpin(QWidget* parent, const QString& name, const TEdit* stepped, const QString& accessibleName);

// A fixed width that shows `chars` characters like `sample` in the control's font.
void FitWidth(QWidget* control, int chars, QChar sample = QLatin1Char('0'));
// The least width for `chars` average characters; the control may grow.
void MinWidth(QWidget* control, int chars);

void SetAccessibleName(QWidget* control, const QString& name);

QGridLayout* MakeGrid(QWidget* parent);

}  // namespace alvo::layout
