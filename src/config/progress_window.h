#pragma once
// The small window that shows the progress of a configuration transfer.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/gauge.h"

namespace alvo {

class TFormProgres : public TForm {
 public:
  explicit TFormProgres(QWidget* owner);

  TPanel* Panel_bar;
  TGauge* Bar;
  TLabel* Label_Bar;
};

extern TFormProgres* FormProgres;

}  // namespace alvo
