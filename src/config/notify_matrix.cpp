/*
 * Packs the tick grid into one byte per matrix byte, setting TelephoneBit(n) for each ticked
 * telephone, and unpacks such bytes back into ticks.
 */
#include "config/notify_matrix.h"

namespace alvo {

Bytes EncodeNotifyMatrix(const TNotifyTicks& ticks) {
  Bytes out(kNotifyMatrixBytes, '\0');
  for (std::size_t i = 0; i < kNotifyMatrixBytes; ++i) {
    std::uint8_t value = 0;
    for (int n = 1; n <= kMatrixTelephones; ++n)
      if (ticks[i][static_cast<std::size_t>(n - 1)]) value |= TelephoneBit(n);
    out[i] = static_cast<char>(value);
  }
  return out;
}

bool DecodeNotifyMatrix(const Bytes& data, TNotifyTicks& ticks) {
  // A payload that is too short leaves ticks untouched, and any bytes past the matrix are ignored.
  if (data.size() < kNotifyMatrixBytes) return false;
  for (std::size_t i = 0; i < kNotifyMatrixBytes; ++i)
    for (int n = 1; n <= kMatrixTelephones; ++n)
      ticks[i][static_cast<std::size_t>(n - 1)] = (ByteAt(data, i) & TelephoneBit(n)) != 0;
  return true;
}

}  // namespace alvo
