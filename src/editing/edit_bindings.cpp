// The editing rules bound to the configuration controls from their tables:
// key filters on OnKeyPress, exit defaults on OnExit, and one modified mark
// per marked control on the event its kind is marked on.
#include "app/main_window.h"
#include "app/settings.h"
#include "editing/edit_rules.h"
#include "editing/modified_marks.h"

namespace alvo {

namespace {

template <class Control>
Control* Named(const TMain& window, const char* name) {
  auto* control = window.findChild<Control*>(QString::fromLatin1(name));
  if (!control) qFatal("editing rules: no control %s of the expected kind", name);
  return control;
}

void ExitDefault(TEdit* edit, TExitRule rule) {
  if (auto text = ExitDefaultForLength(rule, static_cast<std::size_t>(edit->Text().size()),
                                       DefaultAccessCode().toStdString()))
    edit->SetText(QString::fromStdString(*text));
  if (!ExitRuleReadsValue(rule)) return;
  // A pasted text that is no number raises the conversion error and stays.
  if (auto text = ExitDefaultForValue(rule, StrToInt(edit->Text()))) edit->SetText(QString::fromStdString(*text));
}

// The modified mark of one control: red, whoever made the change.
template <class Control>
TNotifyEvent MarkModified(Control* control) {
  return [control](QObject*) { control->SetColor(clRed); };
}

void BindMark(const TMain& window, const TMarkedControl& row) {
  switch (MarkEventOf(row.kind)) {
    case TMarkEvent::meChange:
      if (row.kind == TMarkKind::mkThresholdList) {
        auto* list = Named<TComboBox>(window, row.name);
        list->OnChange = MarkModified(list);
      } else {
        auto* edit = Named<TEdit>(window, row.name);
        edit->OnChange = MarkModified(edit);
      }
      break;
    case TMarkEvent::meClick: {
      auto* box = Named<TCheckBox>(window, row.name);
      box->OnClick = MarkModified(box);
      break;
    }
    case TMarkEvent::meEnter: {
      auto* box = Named<TCheckBox>(window, row.name);
      box->OnEnter = MarkModified(box);
      break;
    }
  }
}

}  // namespace

void TMain::BindEditingRules() {
  for (const TKeyFilterRow& row : KeyFilters) {
    const TKeyFilter filter = row.filter;
    Named<TEdit>(*this, row.editName)->OnKeyPress = [filter](QObject*, QChar& Key) {
      if (!filter(Key.unicode())) Key = QChar();
    };
  }
  for (const TExitDefaultRow& row : ExitDefaults) {
    TEdit* edit = Named<TEdit>(*this, row.editName);
    const TExitRule rule = row.rule;
    edit->OnExit = [edit, rule](QObject*) { ExitDefault(edit, rule); };
  }
  for (const TMarkedControl& row : MarkedControls) BindMark(*this, row);
  for (int byte = 0; byte < kNotifyBytes; ++byte) {
    if (!MatrixByteMarked(static_cast<std::size_t>(byte))) continue;
    for (int telephone = 1; telephone <= kTelephones; ++telephone) {
      TCheckBox* box = NotifyBox(byte, telephone);
      box->OnClick = MarkModified(box);
    }
  }
}

}  // namespace alvo
