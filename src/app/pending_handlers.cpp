// Handlers bound by the main window whose work is still to be written; each
// moves to its own file when it gets its body.
#include "app/main_window.h"

namespace alvo {

void TMain::SpeedButton3Click(QObject*) {}
void TMain::Icon_putClick(QObject*) {}
void TMain::Pobierz1Click(QObject*) {}
void TMain::Zapisz1Click(QObject*) {}

}  // namespace alvo
