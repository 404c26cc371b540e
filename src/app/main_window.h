#pragma once
#include "platform/form.h"

namespace alvo {

class TMain : public TForm {
 public:
  TMain();
};

extern TMain* Main;

}  // namespace alvo
