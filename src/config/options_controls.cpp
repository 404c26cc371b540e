// The options block applied to and taken from its 30 controls, in the order
// the controller's block is laid out and the marks expect.
#include "app/main_window.h"
#include "config/block_controls.h"
#include "config/options_block.h"

namespace alvo {

namespace {

template <std::size_t N>
std::array<bool, N> Ticks(const BlockControls& controls, const std::array<TOptionBit, N>& bits) {
  std::array<bool, N> ticks{};
  for (std::size_t i = 0; i < N; ++i) ticks[i] = controls.Box(bits[i].box)->Checked();
  return ticks;
}

// Each box whose state changes runs its click handler, in table order.
template <std::size_t N>
void SetTicks(const BlockControls& controls, const std::array<TOptionBit, N>& bits, const std::array<bool, N>& ticks) {
  for (std::size_t i = 0; i < N; ++i) controls.Box(bits[i].box)->SetChecked(ticks[i]);
}

void SetNumbers(const BlockControls& controls, const TOptionsValues& values, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    controls.Edit(kOptionNumbers[i].control)->SetText(QString::number(values.numbers[i]));
}

void PaintInRow(const BlockControls& controls, const char* name) {
  controls.Paint(*FindBlockControl(ConfigBlock(kOptionsBlock), name));
}

}  // namespace

Bytes TMain::EncodeOutputModes() const {
  return Bytes(1, static_cast<char>(alvo::EncodeOutputModes(Ticks(ConfigControls(), kOutputModeBits))));
}

void TMain::DecodeOutputModes(std::uint8_t modes) {
  SetTicks(ConfigControls(), kOutputModeBits, alvo::DecodeOutputModes(modes));
}

bool TMain::DecodeOptionsBlock(const Bytes& data) {
  TOptionsValues values;
  if (!alvo::DecodeOptionsBlock(data, values)) return false;
  const BlockControls& controls = ConfigControls();
  DecodeOutputModes(ByteAt(data, kOutputModesOffset));
  // The daily limits take their colour as soon as they are set.
  for (std::size_t i = 0; i < kDailyLimitCount; ++i) {
    SetNumbers(controls, values, i, i + 1);
    PaintInRow(controls, kOptionNumbers[i].control);
  }
  SetNumbers(controls, values, kDailyLimitCount, kTestPeriodNumber);  // the output times
  // BoxCA's handler may clear and disable BoxOut1sygn; its own bit, set
  // after it, still decides whether it ends ticked.
  SetTicks(controls, kOptionFlagBits, values.options);
  SetNumbers(controls, values, kTestPeriodNumber, kOptionNumbers.size());
  // An index set by the program fires nothing; 9 and above choose no item.
  for (std::size_t i = 0; i < kThresholdLists.size(); ++i)
    controls.Combo(kThresholdLists[i].control)->SetItemIndex(values.thresholds[i]);
  SetTicks(controls, kStatusReplyBits, values.statusReply);
  for (const char* name : kOptionsReadPaintOrder) PaintInRow(controls, name);
  return true;
}

Bytes TMain::EncodeOptionsBlock() const {
  const BlockControls& controls = ConfigControls();
  TOptionsValues values;
  values.outputModes = Ticks(controls, kOutputModeBits);
  // A text that is no whole number, the empty one included, raises
  // EConvertError here, before anything is sent.
  for (std::size_t i = 0; i < kOptionNumbers.size(); ++i)
    values.numbers[i] = StrToInt(controls.Edit(kOptionNumbers[i].control)->Text());
  values.options = Ticks(controls, kOptionFlagBits);
  for (std::size_t i = 0; i < kThresholdLists.size(); ++i)
    values.thresholds[i] = controls.Combo(kThresholdLists[i].control)->ItemIndex();
  values.statusReply = Ticks(controls, kStatusReplyBits);
  return alvo::EncodeOptionsBlock(values);
}

}  // namespace alvo
