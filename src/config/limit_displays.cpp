// The 13 limit bytes shown in their read-only edits.
#include "app/main_window.h"
#include "platform/ansi.h"

namespace alvo {

TEdit* TMain::LimitEdit(TLimitId id) const { return limitEdits_[id]; }

void TMain::ShowLimit(TLimitId id) {
  // Setting an unchanged text fires nothing, so an unchanged value marks nothing.
  LimitEdit(id)->SetText(QString::fromLatin1(RenderLimit(Limits, LimitTable[id])));
}

void TMain::ShowAllLimits() {
  for (TLimitId id : ShowAllLimitsOrder) ShowLimit(id);
}

void TMain::ClearLimitMarks() {
  for (TEdit* edit : limitEdits_) edit->SetColor(clWindow);
}

bool TMain::DecodeLimitsBlock(const Bytes& data) {
  if (!alvo::DecodeLimitsBlock(data, Limits)) return false;
  ShowAllLimits();
  return true;
}

Bytes TMain::EncodeLimitsBlock() const { return alvo::EncodeLimitsBlock(Limits); }

}  // namespace alvo
