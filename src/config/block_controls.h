#pragma once
// The controls that the block tables name, found once when the window is
// built: a name the window lacks, or a control of another kind, stops the
// window from being built at all rather than a transfer half-way.
#include <QString>
#include <QWidget>
#include <string>
#include <unordered_map>

#include "config/config_blocks.h"
#include "platform/controls.h"

namespace alvo {

class BlockControls {
 public:
  // Throws std::logic_error for a control of a block table that the window lacks.
  explicit BlockControls(const QWidget& window);

  TEdit* Edit(const char* name) const;
  TCheckBox* Box(const char* name) const;
  TComboBox* Combo(const char* name) const;

  // Paints the control its sync colour.
  void Paint(const TBlockControl& control) const;

  // Calls f with the control, typed by its kind.
  template <class F>
  void Visit(const TBlockControl& control, F&& f) const {
    switch (control.kind) {
      case TControlKind::ckEdit: f(Edit(control.name)); break;
      case TControlKind::ckCheckBox: f(Box(control.name)); break;
      case TControlKind::ckComboBox: f(Combo(control.name)); break;
    }
  }

 private:
  template <class T>
  T* Find(const char* name) const;
  std::unordered_map<std::string, QWidget*> byName_;
};

}  // namespace alvo
