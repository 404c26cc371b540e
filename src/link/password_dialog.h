#pragma once
// The dialog that gives the controller a new access password.
#include "platform/controls.h"
#include "platform/form.h"

namespace alvo {

class TFhaslo_nowe : public TForm {
 public:
  explicit TFhaslo_nowe(QWidget* owner);

  TPanel* Panel1;
  TLabel* Label1;
  TEdit* Edit_haslo_nowe;
  TButton* Button1;  // "Zapisz"
  TButton* Button2;  // "Anuluj"

  void FormCreate(QObject* Sender);
  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);
  void FormClose(QObject* Sender, TCloseAction& Action);
};

extern TFhaslo_nowe* Fhaslo_nowe;

}  // namespace alvo
