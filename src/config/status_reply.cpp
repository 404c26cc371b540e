#include "config/status_reply.h"

#include <type_traits>

namespace alvo {

namespace {
using R = TStatusReply;
}  // namespace

const std::array<TStatusField, 14> StatusFields = {{
    {"IoBits", 0, &R::IoBits},
    {"EventBits", 1, &R::EventBits},
    {"ModemState", 2, &R::ModemState},
    {"SignalLevel", 3, &R::SignalLevel},
    {"SmsToday", 4, &R::SmsToday},
    {"CallsToday", 5, &R::CallsToday},
    {"DcVoltage", 6, &R::DcVoltage},
    {"ExtVoltage", 7, &R::ExtVoltage},
    {"T1Raw", 8, &R::T1Raw},
    {"T2Raw", 10, &R::T2Raw},
    {"ReadingStates", 12, &R::ReadingStates},
    {"HumidityRaw", 13, &R::HumidityRaw},
    {"T3Raw", 15, &R::T3Raw},
    {"HumidityState", 17, &R::HumidityState},
}};

std::optional<TStatusReply> DecodeStatusReply(const Bytes& payload) {
  if (payload.size() < kStatusReplySize) return std::nullopt;
  TStatusReply reply;
  for (const TStatusField& f : StatusFields) {
    std::visit(
        [&](auto member) {
          unsigned value = ByteAt(payload, f.offset);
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
