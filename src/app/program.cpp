#include "app/program.h"

namespace alvo {

void PrepareApplication() { Application.Title = QStringLiteral("ALVO Konfig"); }

ProgramWindows::ProgramWindows()
    : main_(std::make_unique<TMain>()),
      password_(std::make_unique<TFhaslo_nowe>(nullptr)),
      firmware_(std::make_unique<TFboot>(nullptr)),
      about_(std::make_unique<TFInfo>(nullptr)),
      progress_(std::make_unique<TFormProgres>(main_.get())) {
  Fhaslo_nowe = password_.get();
  Fboot = firmware_.get();
  FInfo = about_.get();
  FormProgres = progress_.get();
}

ProgramWindows::~ProgramWindows() {
  FormProgres = nullptr;
  FInfo = nullptr;
  Fboot = nullptr;
  Fhaslo_nowe = nullptr;
}

}  // namespace alvo
