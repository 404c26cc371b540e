#pragma once
// The open and save file dialogs as components of a window.
#include <QString>

#include "presenter.h"

namespace alvo {

class TFileDialog {
 public:
  QString Filter;      // "Description|*.ext"
  QString InitialDir;
  QString DefaultExt;
  QString FileName;    // the name chosen by the last Execute that was not cancelled

 protected:
  FileDialogRequest Request() const { return {Filter, InitialDir, DefaultExt}; }
};

class TOpenDialog : public TFileDialog {
 public:
  // True when the user chose a file.
  bool Execute();
};

class TSaveDialog : public TFileDialog {
 public:
  bool Execute();
};

}  // namespace alvo
