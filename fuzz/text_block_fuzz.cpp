// The read of a text block: the edit shows the payload up to its first zero
// byte, and the SMS centre's reply selects a preset only as the preset's
// number followed by exactly one zero byte.
//
// Input: the reply's payload.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/config_blocks.h"
#include "config/smsc_presets.h"
#include "fuzz_support.h"

using alvo::Bytes;
using alvo::fuzz::GuardedPayload;

namespace {

void Check(std::string_view input, const Bytes& payload) {
  const Bytes shown = alvo::TextOfReply(payload);
  CHECK(input.substr(0, shown.size()) == shown);
  CHECK(shown.find('\0') == Bytes::npos);
  CHECK(shown.size() == input.size() || input[shown.size()] == '\0');
  // Written back, the text travels as itself and reads back the same.
  const GuardedPayload written(shown);
  CHECK(alvo::TextOfReply(written.get()) == shown);

  const int preset = alvo::PresetOfSmscReply(payload);
  CHECK(preset >= 0 && preset <= alvo::kOtherOperator);
  for (int i = 0; i < alvo::kOtherOperator; ++i) {
    const std::string exact = std::string(alvo::SmscPresets[static_cast<std::size_t>(i)].number) + '\0';
    CHECK((input == exact) == (preset == i));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return alvo::fuzz::AsReplyPayload(data, size, Check);
}
