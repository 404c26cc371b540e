// The 50 configuration rows applied to and taken from their controls, and
// the operator list that fills the SMS-centre number.
#include "app/main_window.h"
#include "config/block_controls.h"
#include "config/smsc_presets.h"
#include "platform/ansi.h"

namespace alvo {

namespace {

TEdit* TextEdit(const TMain& window, const TConfigBlock& block) {
  return window.ConfigControls().Edit(block.Controls.front().name);
}

void DecodeTextBlock(TMain& window, const TConfigBlock& block, const Bytes& payload) {
  // A longer text than the edit lets the user type is shown whole.
  TextEdit(window, block)->SetText(FromAnsi(TextOfReply(payload)));
  if (block.PresetList) {
    // Setting an item index raises no close-up, so the edit keeps the received text.
    TComboBox* list = window.ConfigControls().Combo(block.PresetList);
    list->SetItemIndex(kOtherOperator);
    const int preset = PresetOfSmscReply(payload);
    if (preset != kOtherOperator) list->SetItemIndex(preset);
  }
}

}  // namespace

Bytes TMain::EncodeConfigBlock(const TConfigBlock& block) const {
  switch (block.Encoding) {
    case TBlockEncoding::beText: return ToAnsi(TextEdit(*this, block)->Text());
    case TBlockEncoding::beNotifyMatrix: return EncodeNotifyMatrix();
    case TBlockEncoding::beOptionsBlock: return EncodeOptionsBlock();
    case TBlockEncoding::beLimitsBlock: return EncodeLimitsBlock();
  }
  return {};
}

void TMain::DecodeConfigBlock(const TConfigBlock& block, const Bytes& payload) {
  // Values first, colours last: the marks the values set off are painted over.
  switch (block.Encoding) {
    case TBlockEncoding::beText:
      DecodeTextBlock(*this, block, payload);
      PaintSyncColours(block);
      break;
    case TBlockEncoding::beNotifyMatrix:
      if (DecodeNotifyMatrix(payload)) PaintSyncColours(block);
      break;
    case TBlockEncoding::beOptionsBlock:
      // Paints as it goes, in an order of its own.
      DecodeOptionsBlock(payload);
      break;
    case TBlockEncoding::beLimitsBlock:
      if (DecodeLimitsBlock(payload)) PaintSyncColours(block);
      break;
  }
}

void TMain::PaintSyncColours(const TConfigBlock& block) {
  switch (block.Encoding) {
    case TBlockEncoding::beNotifyMatrix: ClearMatrixMarks(); break;
    case TBlockEncoding::beLimitsBlock: ClearLimitMarks(); break;
    default:
      for (const TBlockControl& control : block.Controls) ConfigControls().Paint(control);
  }
}

void TMain::Combo_operatorCloseUp(QObject*) {
  const int index = Combo_operator->ItemIndex();
  if (index == kOtherOperator) {
    Edit_operator->SetText(QString());
  } else if (index >= 0 && index < kOtherOperator) {
    Edit_operator->SetText(QString::fromLatin1(SmscPresets[static_cast<std::size_t>(index)].number));
  }
  // No item chosen: nothing changes.
}

}  // namespace alvo
