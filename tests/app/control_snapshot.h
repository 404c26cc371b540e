#pragma once
// What every edit, check box and list of a window shows, with its colour,
// to see that something changed nothing.
#include <QWidget>
#include <map>
#include <string>

#include "platform/controls.h"

namespace alvo::test {

struct ControlState {
  QString value;
  TColor colour = 0;
  bool enabled = true;
  bool operator==(const ControlState&) const = default;
};

inline std::map<std::string, ControlState> Snapshot(const QWidget& window) {
  std::map<std::string, ControlState> states;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    const std::string name = w->objectName().toStdString();
    if (name.empty()) continue;
    if (auto* e = dynamic_cast<TEdit*>(w)) states[name] = {e->Text(), e->Color(), e->Enabled()};
    if (auto* b = dynamic_cast<TCheckBox*>(w))
      states[name] = {b->Checked() ? QStringLiteral("ticked") : QStringLiteral("clear"), b->Color(), b->Enabled()};
    if (auto* c = dynamic_cast<TComboBox*>(w))
      states[name] = {QString::number(c->ItemIndex()) + QLatin1Char(':') + c->Text(), c->Color(), c->Enabled()};
  }
  return states;
}

// The names whose state differs, for a readable failure.
inline std::string Changed(const std::map<std::string, ControlState>& before,
                           const std::map<std::string, ControlState>& after) {
  std::string names;
  for (const auto& [name, state] : after) {
    const auto was = before.find(name);
    if (was == before.end() || !(was->second == state)) names += name + " ";
  }
  return names;
}

}  // namespace alvo::test
