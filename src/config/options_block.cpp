/*
 * Packs TOptionsValues into the 14-byte options block and unpacks it again, one byte or bit per
 * entry of the header's tables. Encode and decode walk the same tables at the same offsets. A
 * value only fails to survive the round trip where a number or list index does not fit its byte.
 */
#include "config/options_block.h"

namespace alvo {

Bytes EncodeOptionsBlock(const TOptionsValues& values) {
  // The offsets 0, 1–6, 7, 8, 9–12 and 13 are each written once below, so every byte of the block
  // is set.
  Bytes block(kOptionsBlockSize, '\0');
  const auto put = [&block](std::size_t offset, std::uint8_t b) { block[offset] = static_cast<char>(b); };
  put(kOutputModesOffset, EncodeOutputModes(values.outputModes));
  // A number of 300 is sent as 44, and -1 is sent as 255.
  for (std::size_t i = 0; i < kOptionNumbers.size(); ++i) put(kOptionNumbers[i].offset, NumberByte(values.numbers[i]));
  put(kOptionFlagsOffset, FlagByte(kOptionFlagBits, values.options));
  for (std::size_t i = 0; i < kThresholdLists.size(); ++i)
    put(kThresholdLists[i].offset, ThresholdByte(values.thresholds[i]));
  put(kStatusReplyOffset, FlagByte(kStatusReplyBits, values.statusReply));
  return block;
}

bool DecodeOptionsBlock(const Bytes& payload, TOptionsValues& values) {
  if (payload.size() < kOptionsBlockSize) return false;
  values.outputModes = DecodeOutputModes(ByteAt(payload, kOutputModesOffset));
  for (std::size_t i = 0; i < kOptionNumbers.size(); ++i) values.numbers[i] = ByteAt(payload, kOptionNumbers[i].offset);
  values.options = FlagTicks(kOptionFlagBits, ByteAt(payload, kOptionFlagsOffset));
  for (std::size_t i = 0; i < kThresholdLists.size(); ++i)
    values.thresholds[i] = ThresholdIndex(ByteAt(payload, kThresholdLists[i].offset));
  values.statusReply = FlagTicks(kStatusReplyBits, ByteAt(payload, kStatusReplyOffset));
  return true;
}

}  // namespace alvo
