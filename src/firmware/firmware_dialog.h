#pragma once
// The dialog that loads new firmware into the controller through its bootloader.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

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

  // What the blind pause after the restart is measured on (BootTimeNow); a
  // test stands in a clock of its own.
  std::function<std::optional<std::chrono::milliseconds>()> BootClock;

 private:
  // The picked file is not what the image buffer holds, or cannot be uploaded.
  void RefusePick(const QString& text);
  // The label shows as much of the path as the dialog has room for, the
  // file's own name first; its hint and accessible name hold all of it.
  void ShowFileName(const QString& path);

  bool uploading_ = false;
};

extern TFboot* Fboot;
// The size in bytes of the file picked last, as the upload reads it.
extern std::uint16_t FirmwareSize;

}  // namespace alvo
