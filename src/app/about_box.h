#pragma once
// The about box: the picture, the program's name and version, and a link to
// the maker's web page. It has no state and touches nothing else.
#include <QLabel>

#include "platform/controls.h"
#include "platform/form.h"

namespace alvo {

class TFInfo : public TForm {
 public:
  explicit TFInfo(QWidget* owner);

  TPanel* Panel1 = nullptr;
  QLabel* Image1 = nullptr;  // the picture, unscaled at the panel's top left
  TLabel* Label2 = nullptr;  // name and version
  TLabel* Label1 = nullptr;  // the link
  TButton* Button1 = nullptr;

  void Button1Click(QObject* Sender);
  void Label1Click(QObject* Sender);
};

// The instance being shown; the main window sets it.
extern TFInfo* FInfo;

}  // namespace alvo
