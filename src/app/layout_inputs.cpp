// "Wejścia": the SMS texts of the five inputs and of the two supplies, with
// the supplies' alarm levels between their texts.
#include "app/layout_kit.h"
#include "app/main_window.h"

namespace alvo {

using namespace layout;

// Builds a grid with a heading row and then one row per input or supply, storing each created
// edit, level box and spin button in the TMain member that the table points at.
QWidget* TMain::BuildInputsGroup() {
  GroupBox1 = Make<TGroupBox>(this, QStringLiteral("GroupBox1"));
  GroupBox1->SetCaption(QStringLiteral("Wejścia"));
  QWidget* g = GroupBox1;

  // Each entry names the member pointers to fill and the objects' names. max is the text length
  // limit, 30 for the inputs and 15 for the supplies. Only DC and EX set the level fields; for the
  // inputs they are nullptr.
  const struct {
    const char* label;
    TEdit** on;
    const char* onName;
    TEdit** off;
    const char* offName;
    int max;
    TEdit** level;  // the supply's alarm level, nullptr for an input
    const char* levelName;
    const char* levelText;
    TSpinButton** spin;
    const char* spinName;
  } rows[] = {
      {"IN1", &Edit_IN1A, "Edit_IN1A", &Edit_IN1N, "Edit_IN1N", 30, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"IN2", &Edit_IN2A, "Edit_IN2A", &Edit_IN2N, "Edit_IN2N", 30, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"IN3", &Edit_IN3A, "Edit_IN3A", &Edit_IN3N, "Edit_IN3N", 30, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"IN4", &Edit_IN4A, "Edit_IN4A", &Edit_IN4N, "Edit_IN4N", 30, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"IN5", &Edit_IN5A, "Edit_IN5A", &Edit_IN5N, "Edit_IN5N", 30, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"DC", &Edit_DCa, "Edit_DCa", &Edit_DCn, "Edit_DCn", 15, &Edit_DCnap, "Edit_DCnap", "10,5V", &SpinButton8,
       "SpinButton8"},
      {"EX", &Edit_ACa, "Edit_ACa", &Edit_ACn, "Edit_ACn", 15, &Edit_ACnap, "Edit_ACnap", "16V", &SpinButton7,
       "SpinButton7"},
  };

  const QString onHeading = QStringLiteral("Wejście Załączone");
  const QString offHeading = QStringLiteral("Wejście Wyłączone");
  auto* grid = MakeGrid(g);
  auto* onLabel = MakeLabel(g, onHeading);
  auto* offLabel = MakeLabel(g, offHeading);
  grid->addWidget(onLabel, 0, 1);
  grid->addWidget(offLabel, 0, 4);
  // Row 0 holds the two column headings.
  int row = 1;
  for (const auto& r : rows) {
    const QString label = QString::fromLatin1(r.label);
    // Created in reading order, which is also the tab order.
    auto* heading = MakeLabel(g, label);
    TEdit* on = MakeEdit(g, QString::fromLatin1(r.onName), r.max);
    heading->SetFocusControl(on);
    *r.on = on;
    SetAccessibleName(on, label + QLatin1Char(' ') + onHeading);
    MinWidth(on, 22);
    grid->addWidget(heading, row, 0);
    grid->addWidget(on, row, 1);
    // The columns are 0 for the name, 1 for the on-text, 2 for the level, 3 for the spin button
    // and 4 for the off-text; input rows leave columns 2 and 3 empty.
    if (r.level) {
      // The level box is read-only and starts at the row's levelText, and the spin button made
      // next is tied to it.
      TEdit* level = MakeEdit(g, QString::fromLatin1(r.levelName), 0, QString::fromLatin1(r.levelText));
      level->SetReadOnly(true);
      level->setAlignment(Qt::AlignRight);
      FitWidth(level, 6);
      SetAccessibleName(level, label + QStringLiteral(" limit"));
      *r.level = level;
      *r.spin = MakeSpin(g, QString::fromLatin1(r.spinName), level, label + QStringLiteral(" limit zmiana"));
      grid->addWidget(level, row, 2);
      grid->addWidget(*r.spin, row, 3);
    }
    TEdit* off = MakeEdit(g, QString::fromLatin1(r.offName), r.max);
    *r.off = off;
    SetAccessibleName(off, label + QLatin1Char(' ') + offHeading);
    MinWidth(off, 22);
    grid->addWidget(off, row, 4);
    // The column headings pass focus to the IN1 edits beneath them.
    if (row == 1) {
      onLabel->SetFocusControl(on);
      offLabel->SetFocusControl(off);
    }
    ++row;
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);
  // After IN1 to IN5, DC and EX the loop leaves row at 8, and that empty row stretches so the
  // filled rows stay at the top.
  grid->setRowStretch(row, 1);
  return GroupBox1;
}

}  // namespace alvo
