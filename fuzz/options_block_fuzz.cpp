// The read of the options block: a reply shorter than 14 bytes changes
// nothing; a longer one is read from its first 14 bytes, and encodes back as
// read but for what a read ignores (the unused flag bits, and list indexes
// outside the list, which come back as no choice).
//
// Input: the reply's payload.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/options_block.h"
#include "fuzz_support.h"

using alvo::Bytes;
using alvo::fuzz::GuardedPayload;

namespace {

// The values a read leaves when it reads nothing: the window as it opens.
alvo::TOptionsValues StartUp() {
  alvo::TOptionsValues v;
  v.numbers = {0, 0, 5, 5, 5, 5, 24};
  v.thresholds.fill(alvo::kNoItem);
  return v;
}

void Check(std::string_view input, const Bytes& payload) {
  alvo::TOptionsValues values = StartUp();
  const bool read = alvo::DecodeOptionsBlock(payload, values);
  CHECK(read == (input.size() >= alvo::kOptionsBlockSize));
  if (!read) {
    CHECK(values == StartUp());
    return;
  }
  for (int n : values.numbers) CHECK(n >= 0 && n <= 255);
  for (int index : values.thresholds) CHECK(index >= alvo::kNoItem && index < alvo::kThresholdCount);

  Bytes expected(input.substr(0, alvo::kOptionsBlockSize));
  expected[alvo::kOptionFlagsOffset] = static_cast<char>(expected[alvo::kOptionFlagsOffset] & 0x1F);
  expected[alvo::kStatusReplyOffset] = static_cast<char>(expected[alvo::kStatusReplyOffset] & 0x3F);
  for (const alvo::TOptionField& field : alvo::kThresholdLists)
    if (static_cast<std::uint8_t>(expected[field.offset]) >= alvo::kThresholdCount) expected[field.offset] = '\xFF';
  const Bytes written = alvo::EncodeOptionsBlock(values);
  CHECK(written == expected);
  CHECK(alvo::EncodeOutputModes(values.outputModes) == static_cast<std::uint8_t>(input[alvo::kOutputModesOffset]));

  // What is written reads back as the same values.
  const GuardedPayload again(written);
  alvo::TOptionsValues reread;
  CHECK(alvo::DecodeOptionsBlock(again.get(), reread));
  CHECK(reread == values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return alvo::fuzz::AsReplyPayload(data, size, Check);
}
