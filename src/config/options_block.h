#pragma once
// The options block: output modes, daily limits, output times, option boxes,
// the test period, the readings that drive the outputs and what the answer
// to the status query contains, in 14 bytes. Controls are named as the
// window names them.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

namespace alvo {

inline constexpr std::size_t kOptionsBlockSize = 14;

// One bit of a flag byte and the box that shows it.
struct TOptionBit {
  int bit;
  const char* box;
};

// One byte of the block held by one control.
struct TOptionField {
  std::size_t offset;
  const char* control;
};

// Byte 0, OutputModes.
inline constexpr std::size_t kOutputModesOffset = 0;
inline constexpr std::array<TOptionBit, 8> kOutputModeBits = {{
    {7, "BoxOut1NC"},
    {6, "BoxOut2NC"},
    {5, "BoxOut3NC"},
    {4, "BoxOut4NC"},
    {3, "BoxOut1Mono"},
    {2, "BoxOut2Mono"},
    {1, "BoxOut3Mono"},
    {0, "BoxOut4Mono"},
}};

// Byte 7, OptionFlags; bits 5 to 7 are written as 0 and not read.
inline constexpr std::size_t kOptionFlagsOffset = 7;
inline constexpr std::array<TOptionBit, 5> kOptionFlagBits = {{
    {0, "BoxPotw"},
    {1, "BoxAutoTest"},
    {2, "BoxWyslijStan"},
    {3, "BoxCA"},
    {4, "BoxOut1sygn"},
}};

// Byte 13, StatusReplyFlags; bits 6 and 7 are written as 0 and not read.
inline constexpr std::size_t kStatusReplyOffset = 13;
inline constexpr std::array<TOptionBit, 6> kStatusReplyBits = {{
    {0, "T1send"},
    {1, "T2send"},
    {2, "ACsend"},
    {3, "DCsend"},
    {4, "T3send"},
    {5, "Wilgsend"},
}};

// The numbers, shown as decimal texts: the daily limits, the output times in
// seconds and the test period in hours.
inline constexpr std::array<TOptionField, 7> kOptionNumbers = {{
    {1, "Edit_LimitSMS"},
    {2, "Edit_LimitVoice"},
    {3, "Out1Czas"},
    {4, "Out2Czas"},
    {5, "Out3Czas"},
    {6, "Out4Czas"},
    {8, "IleTest"},
}};
inline constexpr std::size_t kDailyLimitCount = 2;  // the first two numbers
inline constexpr std::size_t kTestPeriodNumber = 6;  // the last one

// The reading that drives each output (TOutputThreshold), as its list's item index.
inline constexpr std::array<TOptionField, 4> kThresholdLists = {{
    {9, "ComboOut1"},
    {10, "ComboOut2"},
    {11, "ComboOut3"},
    {12, "ComboOut4"},
}};

enum TOutputThreshold : std::uint8_t {
  otNone,
  otT1Min,
  otT1Max,
  otT2Min,
  otT2Max,
  otT3Min,
  otT3Max,
  otHumidityMin,
  otHumidityMax,
};
inline constexpr int kThresholdCount = 9;
inline constexpr int kNoItem = -1;            // a list with no item chosen
inline constexpr std::uint8_t kNoItemByte = 255;

// Where a read paints the block's controls other than the daily limits
// (which it paints as it sets them); an acknowledged write paints in the
// order of the block's row.
inline constexpr std::array<const char*, 28> kOptionsReadPaintOrder = {
    "IleTest",     "BoxPotw",     "BoxAutoTest", "BoxOut1NC", "BoxOut2NC", "BoxOut3NC",     "BoxOut4NC",
    "BoxOut1Mono", "BoxOut2Mono", "BoxOut3Mono", "BoxOut4Mono", "Out1Czas", "Out2Czas",     "Out3Czas",
    "Out4Czas",    "ComboOut1",   "ComboOut2",   "ComboOut3", "ComboOut4", "T1send",        "T2send",
    "ACsend",      "DCsend",      "T3send",      "Wilgsend",  "BoxWyslijStan", "BoxCA",     "BoxOut1sygn",
};

// What the block's controls hold, each array in the order of its table above.
struct TOptionsValues {
  std::array<bool, kOutputModeBits.size()> outputModes{};
  std::array<int, kOptionNumbers.size()> numbers{};  // the whole numbers the texts stand for
  std::array<bool, kOptionFlagBits.size()> options{};
  std::array<int, kThresholdLists.size()> thresholds{};  // item indexes, kNoItem for none
  std::array<bool, kStatusReplyBits.size()> statusReply{};

  bool operator==(const TOptionsValues&) const = default;
};

// A number as its byte: the low 8 bits, so 256 is 0 and 255 stays 255.
constexpr std::uint8_t NumberByte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }
// An item index as its byte: no choice (or any index outside the list) is 255.
constexpr std::uint8_t ThresholdByte(int itemIndex) { return NumberByte(itemIndex); }
// A read byte as an item index: 9 and above choose none.
constexpr int ThresholdIndex(std::uint8_t b) { return b < kThresholdCount ? b : kNoItem; }

template <std::size_t N>
std::uint8_t FlagByte(const std::array<TOptionBit, N>& bits, const std::array<bool, N>& ticks) {
  std::uint8_t value = 0;
  for (std::size_t i = 0; i < N; ++i)
    if (ticks[i]) value = static_cast<std::uint8_t>(value | (1u << bits[i].bit));
  return value;
}
template <std::size_t N>
std::array<bool, N> FlagTicks(const std::array<TOptionBit, N>& bits, std::uint8_t value) {
  std::array<bool, N> ticks{};
  for (std::size_t i = 0; i < N; ++i) ticks[i] = (value >> bits[i].bit) & 1u;
  return ticks;
}

inline std::uint8_t EncodeOutputModes(const std::array<bool, kOutputModeBits.size()>& ticks) {
  return FlagByte(kOutputModeBits, ticks);
}
inline std::array<bool, kOutputModeBits.size()> DecodeOutputModes(std::uint8_t value) {
  return FlagTicks(kOutputModeBits, value);
}

Bytes EncodeOptionsBlock(const TOptionsValues& values);
// Reads the first 14 bytes and ignores the rest. A payload shorter than 14
// bytes is not an options block: returns false and changes nothing.
bool DecodeOptionsBlock(const Bytes& payload, TOptionsValues& values);

}  // namespace alvo
