#pragma once
// The controller's stored configuration: the 50 blocks as they travel, with
// contents at power-up that make a first read show something real.
#include <array>
#include <optional>
#include <string_view>

#include "config/limits.h"

#include "link/frame_codec.h"

namespace alvo::sim {

// Texts as the controller keeps them: Windows-1250 bytes.
Bytes ToWindows1250(std::string_view utf8);

class TBlockStore {
 public:
  static constexpr int kLimitsBlock = 39;
  // What a read reply can carry; a longer write is kept up to this.
  static constexpr std::size_t kMaxBlockBytes = kMaxReplyLength;

  TBlockStore();  // the power-up contents

  // k is 1..50; out of range throws std::out_of_range.
  const Bytes& Block(int k) const;
  void SetBlock(int k, Bytes contents);
  // A block as the controller's firmware keeps what the program wrote: a text
  // up to its first zero byte, then one zero byte (so a read gives the SMS
  // centre back as a preset's number and its terminator); the matrix, the
  // options and the limits as they came.
  void WriteBlock(int k, const Bytes& payload);

  // From the options block: the daily limits, 0 when the block is too short.
  int SmsLimit() const;
  int CallLimit() const;
  // From the limits block; none when the block is too short.
  std::optional<TLimitBytes> Limits() const;

 private:
  std::array<Bytes, kConfigBlockCount> blocks_;
};

}  // namespace alvo::sim
