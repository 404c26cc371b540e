// Decodes any payload as a status reply and paints every step of the
// display from it, checking what each step would show.
//
// Input: the payload as the dispatcher hands it in, of any length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "config/status_rendering.h"

namespace {

using namespace alvo;

// True only for a non-empty run of digits inside s with no leading zero: "0" and "70" pass, "07"
// fails.
bool Digits(const std::string& s, std::size_t from, std::size_t to) {
  if (from >= to || to > s.size()) return false;
  for (std::size_t i = from; i < to; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return to - from == 1 || s[from] != '0';  // no leading zeros
}

// "<whole>,<tenth>" followed by `unit`, after `lead` characters.
bool TenthsShape(const std::string& s, std::size_t lead, const char* unit) {
  // With "12,3V", lead 0 and unit "V": the comma is at 2, "12" is digits, the size 5 equals 2+2+1,
  // "3" is one digit and "V" ends the text.
  const std::string u(unit);
  const std::size_t comma = s.find(',');
  return comma != std::string::npos && Digits(s, lead, comma) && s.size() == comma + 2 + u.size() &&
         Digits(s, comma + 1, comma + 2) && s.compare(comma + 2, std::string::npos, u) == 0;
}

// A sign and then a tenths value with no unit, as "-4,5".
bool Signed(const std::string& s) { return !s.empty() && (s[0] == '+' || s[0] == '-') && TenthsShape(s, 1, ""); }

void CheckPaint(const TStatusStep& step, const TStatusReply& reply, const TStatusPaint& p) {
  // srEnable reads no field, so v stays 0 for it.
  const unsigned v = step.rule == TStatusRule::srEnable ? 0 : FieldValue(reply, step.field);
  switch (step.rule) {
    case TStatusRule::srLimeWhenSet:
    case TStatusRule::srRedWhenSet:
      CHECK(p.colour == clLime || p.colour == clRed);
      break;
    case TStatusRule::srReadingState:
      CHECK(p.colour == clGray || p.colour == clLime || p.colour == clRed || p.colour == clSkyBlue);
      break;
    case TStatusRule::srEventCount:
      // Only the low six bits count: v = 0x45 must show "Zd: 5".
      CHECK(p.text == "Zd: " + std::to_string(v & 0x3F));
      break;
    case TStatusRule::srModemText:
      // Text is empty exactly when v is above 19 and not 100.
      CHECK(p.text.empty() == (v > 19 && v != 100));
      break;
    case TStatusRule::srSignalGauge:
      CHECK(p.position >= 0 && p.position <= 22);
      // 99 puts the gauge at 0 and anything above 22 at 20: v = 23 gives 20, while v = 22 stays
      // 22.
      CHECK(p.position == (v == 99 ? 0 : v > 22 ? 20 : static_cast<int>(v)));
      break;
    case TStatusRule::srDailyCount:
      CHECK(p.text == std::to_string(v) + " z");
      break;
    case TStatusRule::srVoltage:
      CHECK(TenthsShape(p.text, 0, "V"));
      break;
    case TStatusRule::srAnalogueTemperature:
      CHECK(p.text.empty() == (v == 0));
      CHECK(p.text.empty() || Signed(p.text));
      break;
    case TStatusRule::srSignedTemperature:
      CHECK(p.text.empty() == (v > kNoReadingAbove));
      CHECK(p.text.empty() || Signed(p.text));
      break;
    case TStatusRule::srHumidity:
      CHECK(p.text.empty() == (v > kNoReadingAbove));
      CHECK(p.text.empty() || TenthsShape(p.text, 0, "%"));
      break;
    case TStatusRule::srEnable:
      break;
  }
}

}  // namespace

// The payload is the whole input. A reply decodes exactly when there are at least kStatusReplySize
// bytes. Re-encoding must give back that prefix, and any bytes beyond it are ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes payload(reinterpret_cast<const char*>(data), size);
  const std::optional<TStatusReply> reply = DecodeStatusReply(payload);
  CHECK(reply.has_value() == (size >= kStatusReplySize));
  if (!reply) return 0;
  CHECK(EncodeStatusReply(*reply) == payload.substr(0, kStatusReplySize));
  // Every step is painted from the same decoded reply and checked against the rule it names.
  for (const TStatusStep& step : StatusSteps) CheckPaint(step, *reply, PaintStep(step, *reply));
  return 0;
}
