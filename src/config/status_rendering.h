#pragma once
// What a status reply shows: the colours of the lamps and readings, the
// texts of the readings, counters and modem state, the signal gauge, and the
// order in which the display applies them. Texts are UTF-8.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/status_reply.h"
#include "platform/colors.h"

namespace alvo {

// ---- the renderings ----

// The background of a reading by its 2-bit state: 0 grey, 1 lime, 2 red, 3 the low-reading blue.
TColor ReadingStateColour(unsigned state);
// The status-bar text of a modem state code; empty for a code it does not know.
const char* ModemStateText(std::uint8_t code);
// The gauge's position: 0 for "no value" (99), 20 above 22, else the level
// (21 and 22 fill the 20-step gauge too).
int SignalGaugePosition(std::uint8_t level);
std::string EventCountCaption(std::uint8_t eventBits);  // "Zd: 5"
std::string DailyCountCaption(std::uint8_t count);      // "7 z"
// Empty for 0 (no reading); else the converter's millivolts less 500, in tenths of a degree: "+21,5".
std::string RenderAnalogueTemperature(std::uint16_t raw);
// Empty above 64000 (no reading); else bit 15 the sign and the rest tenths of a degree: "-10,5".
std::string RenderSignedTemperature(std::uint16_t raw);
// Empty above 64000 (no reading); else tenths of a percent: "55,5%".
std::string RenderHumidity(std::uint16_t raw);
// Readings above this carry no value.
inline constexpr unsigned kNoReadingAbove = 64000;

// ---- the display, step by step ----

// What of its control a step sets.
enum class TStatusTarget : std::uint8_t {
  tgLampColour,     // a state panel's colour
  tgReadingColour,  // a reading edit's colour
  tgReadingText,    // a reading edit's text
  tgCaption,        // a label's caption
  tgModemText,      // panel 0 of the status bar
  tgGaugePosition,  // the signal gauge
  tgEnabled,        // a toolbar button is enabled
};

// How a step turns its field into what it sets.
enum class TStatusRule : std::uint8_t {
  srLimeWhenSet,      // the bit at `shift`: 1 clLime, 0 clRed
  srRedWhenSet,       // the bit at `shift`: 1 clRed, 0 clLime
  srReadingState,     // the 2-bit state at `shift`
  srEventCount,
  srModemText,
  srSignalGauge,
  srDailyCount,
  srVoltage,
  srAnalogueTemperature,
  srSignedTemperature,
  srHumidity,
  srEnable,           // reads nothing
};

struct TStatusStep {
  int step;             // its number in the order of painting, 1 to 16
  const char* control;  // the control's name
  TStatusTarget target;
  TStatusRule rule;
  TStatusFieldRef field;  // none for srEnable
  int shift;
};

// Every step of applying one reply, in order.
inline constexpr std::size_t kStatusStepCount = 29;
extern const std::array<TStatusStep, kStatusStepCount> StatusSteps;

// What one step sets: `colour` for the colour targets, `text` for the text
// targets, `position` for the gauge.
struct TStatusPaint {
  TColor colour = clBtnFace;
  std::string text;
  int position = 0;
};
TStatusPaint PaintStep(const TStatusStep& step, const TStatusReply& reply);

}  // namespace alvo
