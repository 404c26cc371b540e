/*
 * Execute asks the current presenter for a name; FileName changes only when one comes back, so a
 * cancel keeps the previous one.
 */
#include "dialogs.h"

namespace alvo {

bool TOpenDialog::Execute() {
  const auto name = CurrentPresenter().OpenFileName(Request());
  if (!name) return false;
  FileName = *name;
  return true;
}

bool TSaveDialog::Execute() {
  const auto name = CurrentPresenter().SaveFileName(Request());
  if (!name) return false;
  FileName = *name;
  return true;
}

}  // namespace alvo
