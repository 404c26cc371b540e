// "Numery telefonów": the eight telephone numbers the controller notifies.
#include "app/layout_kit.h"
#include "app/main_window.h"

namespace alvo {

using namespace layout;

QWidget* TMain::BuildPhonesGroup() {
  GroupBox4 = Make<TGroupBox>(this, QStringLiteral("GroupBox4"));
  GroupBox4->SetCaption(QStringLiteral("Numery telefonów"));
  TEdit** const edits[] = {&Edit_Tel1, &Edit_Tel2, &Edit_Tel3, &Edit_Tel4,
                           &Edit_Tel5, &Edit_Tel6, &Edit_Tel7, &Edit_Tel8};
  auto* grid = MakeGrid(GroupBox4);
  // Eight numbers of at most 13 characters each, with width for 14 and a buddy label in column 0
  // of the same row.
  for (int n = 1; n <= 8; ++n) {
    TEdit* edit = MakeEdit(GroupBox4, QStringLiteral("Edit_Tel%1").arg(n), 13);
    FitWidth(edit, 14);
    *edits[n - 1] = edit;
    grid->addWidget(MakeLabel(GroupBox4, QStringLiteral("Telefon nr. %1").arg(n), edit), n - 1, 0);
    grid->addWidget(edit, n - 1, 1);
  }
  // Row 8, below the last number, takes the spare height so the rows stay at the top.
  grid->setRowStretch(8, 1);
  return GroupBox4;
}

}  // namespace alvo
