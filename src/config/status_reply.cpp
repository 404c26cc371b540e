/*
 * Converts between the 18-byte status payload and TStatusReply, in both directions driven by the
 * StatusFields table, which pairs each member with its byte offset. The member pointer's type
 * decides whether a field covers one byte or two, and two-byte fields are read and written low
 * byte first.
 */
#include "config/status_reply.h"

#include <type_traits>

namespace alvo {

namespace {
using SR = TStatusReply;
}  // namespace

// The offsets skip the high byte of each two-byte field: T1Raw 8-9, T2Raw 10-11, HumidityRaw
// 13-14, T3Raw 15-16, so HumidityState at 17 ends the 18 bytes.
const std::array<TStatusField, 14> StatusFields = {{
    {"IoBits", 0, &SR::IoBits},
    {"EventBits", 1, &SR::EventBits},
    {"ModemState", 2, &SR::ModemState},
    {"SignalLevel", 3, &SR::SignalLevel},
    {"SmsToday", 4, &SR::SmsToday},
    {"CallsToday", 5, &SR::CallsToday},
    {"DcVoltage", 6, &SR::DcVoltage},
    {"ExtVoltage", 7, &SR::ExtVoltage},
    {"T1Raw", 8, &SR::T1Raw},
    {"T2Raw", 10, &SR::T2Raw},
    {"ReadingStates", 12, &SR::ReadingStates},
    {"HumidityRaw", 13, &SR::HumidityRaw},
    {"T3Raw", 15, &SR::T3Raw},
    {"HumidityState", 17, &SR::HumidityState},
}};

std::optional<TStatusReply> DecodeStatusReply(const Bytes& payload) {
  if (payload.size() < kStatusReplySize) return std::nullopt;
  TStatusReply reply;
  for (const TStatusField& f : StatusFields) {
    std::visit(
        [&](auto member) {
          unsigned value = ByteAt(payload, f.offset);
          // Bytes 0x34, 0x12 at offset 8 give T1Raw 0x1234.
          if (FieldSize(f.member) == 2) value |= static_cast<unsigned>(ByteAt(payload, f.offset + 1)) << 8;
          reply.*member = static_cast<std::remove_reference_t<decltype(reply.*member)>>(value);
        },
        f.member);
  }
  return reply;
}

Bytes EncodeStatusReply(const TStatusReply& reply) {
  Bytes b(kStatusReplySize, '\0');
  for (const TStatusField& f : StatusFields) {
    const unsigned value = FieldValue(reply, f.member);
    b[f.offset] = static_cast<char>(value & 0xFF);
    if (FieldSize(f.member) == 2) b[f.offset + 1] = static_cast<char>(value >> 8);
  }
  return b;
}

}  // namespace alvo
