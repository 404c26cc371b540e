#pragma once
// What the fuzz targets share: a check that stops the run, and a payload
// whose bytes past its end cannot be read.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "link/frame_codec.h"
#include "platform/bytes.h"

namespace alvo::fuzz {

// The bytes as a decoder is handed them, with everything after the last byte
// poisoned, the string's own terminator and its spare capacity included: a
// read past the payload stops the run at once, however short the payload.
class GuardedPayload {
 public:
  explicit GuardedPayload(std::string_view bytes) : bytes_(bytes) { Poison(true); }
  ~GuardedPayload() { Poison(false); }
  GuardedPayload(const GuardedPayload&) = delete;
  GuardedPayload& operator=(const GuardedPayload&) = delete;

  const Bytes& get() const { return bytes_; }

 private:
  void Poison(bool on) {
    char* end = bytes_.data() + bytes_.size();
    const std::size_t spare = bytes_.capacity() + 1 - bytes_.size();
    if (on) {
      ASAN_POISON_MEMORY_REGION(end, spare);
    } else {
      ASAN_UNPOISON_MEMORY_REGION(end, spare);
    }
  }

  Bytes bytes_;
};

// Runs check(input, payload) on the input as a reply's payload, guarded.
// Longer inputs than any reply carries (the parser drops them) are skipped.
template <class Check>
int AsReplyPayload(const std::uint8_t* data, std::size_t size, Check&& check) {
  if (size > kMaxReplyLength) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const GuardedPayload payload(input);
  check(input, payload.get());
  return 0;
}

}  // namespace alvo::fuzz
