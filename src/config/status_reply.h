#pragma once
// The controller's live state: the 18-byte payload of its reply to the
// status command. One-byte fields unsigned, two-byte fields unsigned and
// little-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

#include "platform/bytes.h"

namespace alvo {

struct TStatusReply {
  std::uint8_t IoBits = 0;         // bits 0-4 IN1..IN5, bits 5-7 OUT1..OUT3
  std::uint8_t EventBits = 0;      // bits 0-5 events waiting, bit 6 OUT4, bit 7 the F flag
  std::uint8_t ModemState = 0;     // GSM modem state code
  std::uint8_t SignalLevel = 0;    // 99: no value
  std::uint8_t SmsToday = 0;
  std::uint8_t CallsToday = 0;
  std::uint8_t DcVoltage = 0;      // tenths of a volt
  std::uint8_t ExtVoltage = 0;     // tenths of a volt
  std::uint16_t T1Raw = 0;         // converter reading; 0: no reading
  std::uint16_t T2Raw = 0;
  std::uint8_t ReadingStates = 0;  // bits 7-6 T1, 5-4 T2, 3 EX supply, 2 DC supply, 1-0 T3
  std::uint16_t HumidityRaw = 0;   // tenths of a percent; above 64000: no reading
  std::uint16_t T3Raw = 0;         // tenths of a degree, bit 15 the sign; above 64000: no reading
  std::uint8_t HumidityState = 0;  // bits 1-0; the others are not read

  bool operator==(const TStatusReply&) const = default;
};

inline constexpr std::size_t kStatusReplySize = 18;

// A field of the reply; its size is that of the member.
using TStatusFieldRef = std::variant<std::uint8_t TStatusReply::*, std::uint16_t TStatusReply::*>;

struct TStatusField {
  const char* name;
  std::size_t offset;
  TStatusFieldRef member;
};

// Every field at its offset, in the order of the payload.
extern const std::array<TStatusField, 14> StatusFields;

inline unsigned FieldValue(const TStatusReply& reply, const TStatusFieldRef& field) {
  return std::visit([&](auto member) -> unsigned { return reply.*member; }, field);
}
inline std::size_t FieldSize(const TStatusFieldRef& field) {
  return std::holds_alternative<std::uint8_t TStatusReply::*>(field) ? 1 : 2;
}

// The first 18 bytes of the payload, the rest ignored. A shorter payload is
// not a status reply: nothing.
std::optional<TStatusReply> DecodeStatusReply(const Bytes& payload);
Bytes EncodeStatusReply(const TStatusReply& reply);

}  // namespace alvo
