// The option boxes that govern other controls, whoever changes them: the
// confirmation and test SMS texts follow their boxes, and the mini-CA box
// enables the signalling output and swaps the colours of the texts of
// inputs 2 to 5.
#include "app/main_window.h"
#include "editing/edit_rules.h"

namespace alvo {

namespace {

// The text is enabled exactly while its box is ticked; the box changed, so it is marked.
void FollowBox(TCheckBox* box, TEdit* text) {
  text->SetEnabled(box->Checked());
  box->SetColor(clRed);
}

}  // namespace

void TMain::BoxPotwClick(QObject*) { FollowBox(BoxPotw, EditPotw); }

void TMain::BoxAutoTestClick(QObject*) { FollowBox(BoxAutoTest, EditAutotest); }

void TMain::BoxCAClick(QObject*) {
  const bool miniCa = BoxCA->Checked();
  // Repainting replaces any mark these texts had; BoxCA's own colour is its OnEnter mark's.
  const TInputTextColours colours = MiniCaTextColours(miniCa);
  for (TEdit* text : {Edit_IN2A, Edit_IN3A, Edit_IN4A, Edit_IN5A}) text->SetColor(colours.switchedOn);
  for (TEdit* text : {Edit_IN2N, Edit_IN3N, Edit_IN4N, Edit_IN5N}) text->SetColor(colours.switchedOff);
  if (miniCa) {
    BoxOut1sygn->SetEnabled(true);
  } else {
    // Cleared after it is disabled; it has no click handler, so it takes no mark.
    BoxOut1sygn->SetEnabled(false);
    BoxOut1sygn->SetChecked(false);
  }
}

}  // namespace alvo
