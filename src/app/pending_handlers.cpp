// Handlers bound by the main window whose work is still to be written; each
// moves to its own file when it gets its body.
#include "app/main_window.h"

namespace alvo {

void TMain::SpeedButton3Click(QObject*) {}
void TMain::Icon_putClick(QObject*) {}
void TMain::SpeedButton2Click(QObject*) {}
void TMain::SpeedButton1Click(QObject*) {}
void TMain::ButtonResetlimitClick(QObject*) {}
void TMain::Odczyt1Click(QObject*) {}
void TMain::Zapis1Click(QObject*) {}
void TMain::Pobierz1Click(QObject*) {}
void TMain::Zapisz1Click(QObject*) {}
void TMain::BoxPotwClick(QObject*) {}
void TMain::BoxAutoTestClick(QObject*) {}
void TMain::BoxCAClick(QObject*) {}
void TMain::ShowStatusReply(const Bytes&) {}

}  // namespace alvo
