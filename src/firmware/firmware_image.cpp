/*
 * Cuts a firmware payload into 0xFF-padded 128-byte blocks and puts each behind its one-byte
 * number.
 */
#include "firmware/firmware_image.h"

#include <algorithm>

namespace alvo {

TBootBlockFill FillBootBlock(const std::uint8_t* payload, std::size_t payloadSize, std::size_t position) {
  TBootBlockFill fill{};
  fill.bytes.fill(0xFF);
  // A position at or past the end takes nothing, so that block is all 0xFF and marked last.
  const std::size_t left = position < payloadSize ? payloadSize - position : 0;
  fill.taken = std::min(left, kBootBlockBytes);
  std::copy_n(payload + position, fill.taken, fill.bytes.begin());
  // For a 300-byte payload, position 256 takes 44 bytes and is last.
  fill.last = position + fill.taken >= payloadSize;
  return fill;
}

Bytes BootBlockFramePayload(std::uint8_t number, const TBootBlock& block) {
  Bytes payload(1, static_cast<char>(number));
  payload.append(reinterpret_cast<const char*>(block.data()), block.size());
  return payload;
}

}  // namespace alvo
