/*
 * Builds a name-to-widget index of the window's named children, then looks up every control that
 * the block, option and threshold tables name, so a missing name or a control of the wrong kind
 * throws here and not during a transfer. Edit, Box and Combo all go through Find, which casts to
 * the kind asked for.
 */
#include "config/block_controls.h"

#include <stdexcept>

#include "config/options_block.h"

namespace alvo {

template <class T>
T* BlockControls::Find(const char* name) const {
  const auto found = byName_.find(name);
  // dynamic_cast gives null for a widget of another kind, so an unknown name and a wrong kind both
  // end in the same throw.
  T* control = found == byName_.end() ? nullptr : dynamic_cast<T*>(found->second);
  if (!control) throw std::logic_error(std::string("the window has no control ") + name + " of its block's kind");
  return control;
}

BlockControls::BlockControls(const QWidget& window) {
  // Children with an empty object name are skipped; when two children share a name, emplace keeps
  // the first one found.
  for (QWidget* w : window.findChildren<QWidget*>())
    if (!w->objectName().isEmpty()) byName_.emplace(w->objectName().toStdString(), w);
  for (const TConfigBlock& block : ConfigBlocks) {
    // The empty callback makes Visit only look up each control, which checks its kind.
    for (const TBlockControl& control : block.Controls) Visit(control, [](auto*) {});
    if (block.PresetList) Combo(block.PresetList);
  }
  for (const TOptionBit& bit : kOutputModeBits) Box(bit.box);
  for (const TOptionBit& bit : kOptionFlagBits) Box(bit.box);
  for (const TOptionBit& bit : kStatusReplyBits) Box(bit.box);
  for (const TOptionField& field : kOptionNumbers) Edit(field.control);
  for (const TOptionField& field : kThresholdLists) Combo(field.control);
  const TConfigBlock& options = ConfigBlock(kOptionsBlock);
  // These names are checked only against the options row's controls, not against the window.
  for (const char* name : kOptionsReadPaintOrder)
    if (!FindBlockControl(options, name)) throw std::logic_error(std::string(name) + " is no control of the options row");
}

TEdit* BlockControls::Edit(const char* name) const { return Find<TEdit>(name); }
TCheckBox* BlockControls::Box(const char* name) const { return Find<TCheckBox>(name); }
TComboBox* BlockControls::Combo(const char* name) const { return Find<TComboBox>(name); }

void BlockControls::Paint(const TBlockControl& control) const {
  Visit(control, [&control](auto* widget) { widget->SetColor(control.syncColour); });
}

}  // namespace alvo
