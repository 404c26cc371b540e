#pragma once
// The dialog that loads new firmware into the controller through its bootloader.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/gauge.h"

namespace alvo {

class TFboot : public TForm {
 public:
  explicit TFboot(QWidget* owner);

  TPanel* Panel1;
  TLabel* Label1;
  TButton* Button1;      // "Plik"
  TButton* ButtonStart;  // "START"
  TLabel* LabelNazwaPliku;
  TGauge* BarBoot;
  TOpenDialog OpenDialogBoot;

  void FormCreate(QObject* Sender);
  void FormClose(QObject* Sender, TCloseAction& Action);
  void Button1Click(QObject* Sender);
  void ButtonStartClick(QObject* Sender);
};

extern TFboot* Fboot;

}  // namespace alvo
