// The read of the notification matrix: a reply shorter than 22 bytes changes
// no box; a longer one sets every box from its bit of the first 22 bytes,
// which encode back unchanged.
//
// Input: the reply's payload.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/notify_matrix.h"
#include "fuzz_support.h"

using alvo::Bytes;

namespace {

void Check(std::string_view input, const Bytes& payload) {
  // Boxes as some earlier read left them.
  alvo::TNotifyTicks ticks{};
  for (std::size_t i = 0; i < ticks.size(); ++i)
    for (std::size_t n = 0; n < ticks[i].size(); ++n) ticks[i][n] = (i + n) % 3 == 0;
  const alvo::TNotifyTicks before = ticks;

  const bool read = alvo::DecodeNotifyMatrix(payload, ticks);
  CHECK(read == (input.size() >= alvo::kNotifyMatrixBytes));
  if (!read) {
    CHECK(ticks == before);
    return;
  }
  for (std::size_t i = 0; i < alvo::kNotifyMatrixBytes; ++i)
    for (int n = 1; n <= alvo::kMatrixTelephones; ++n)
      CHECK(ticks[i][static_cast<std::size_t>(n - 1)] ==
            ((static_cast<std::uint8_t>(input[i]) & alvo::TelephoneBit(n)) != 0));
  CHECK(alvo::EncodeNotifyMatrix(ticks) == input.substr(0, alvo::kNotifyMatrixBytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return alvo::fuzz::AsReplyPayload(data, size, Check);
}
