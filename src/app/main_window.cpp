#include "main_window.h"

namespace alvo {

TMain* Main = nullptr;

TMain::TMain() {
  SetCaption(QStringLiteral("ALVO Konfig v 1.3"));
  SetPosition(TPosition::poScreenCenter);
  resize(640, 400);
  RunCreateHandler();
}

}  // namespace alvo
