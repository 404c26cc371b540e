#pragma once
// The dialog that loads new firmware into the controller through its bootloader.
#include <cstdint>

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
  // Refused while an upload runs: the upload closes the dialog itself.
  void FormClose(QObject* Sender, TCloseAction& Action);
  void Button1Click(QObject* Sender);
  void ButtonStartClick(QObject* Sender);

  bool Uploading() const { return uploading_; }

 private:
  // The picked file is not what the image buffer holds, or cannot be uploaded.
  void RefusePick(const QString& text);

  bool uploading_ = false;
};

extern TFboot* Fboot;
// The size in bytes of the file picked last, as the upload reads it.
extern std::uint16_t FirmwareSize;

}  // namespace alvo
