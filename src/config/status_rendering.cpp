/*
 * Turns a decoded status reply into what each control shows. StatusSteps names every control in
 * painting order, together with the field, bit offset and rule each one uses. PaintStep reads the
 * step's field through FieldValue and picks out the bit or 2-bit state at shift. It then applies
 * the rule, filling only the member of TStatusPaint that its target uses.
 */
#include "config/status_rendering.h"

#include "config/limits.h"

namespace alvo {

namespace {

struct TModemStateRange {
  std::uint8_t first;
  std::uint8_t last;
  const char* text;
};

// Searched front to back for the first range that holds the code; codes 20 to 99 and codes above
// 100 fall through to the empty text.
constexpr TModemStateRange kModemStateTexts[] = {
    {0, 2, "Załączenie modemu GSM"},
    {3, 6, "Wykrywanie modemu GSM"},
    {7, 8, "Sprawdzenie karty SIM"},
    {9, 10, "Wprowadzanie PIN"},
    {11, 11, "Logowanie do sieci GSM"},
    {12, 12, "Kasowanie SMS"},
    {13, 14, "Konfiguracja SMS"},
    {15, 16, "Zapis SMSC"},
    {17, 17, "Odczyt poziomu RSSI"},
    {18, 19, "Połączony z siecią GSM"},
    {100, 100, "RESET modemu GSM"},
};

constexpr std::uint8_t kNoSignal = 99;
constexpr int kGaugeFull = 20;
constexpr std::uint8_t kLargestShownLevel = 22;

// Turns whole tenths into a decimal-comma text: 215 gives "21,5" and 7 gives "0,7".
std::string Tenths(unsigned t) { return std::to_string(t / 10) + "," + std::to_string(t % 10); }

}  // namespace

TColor ReadingStateColour(unsigned state) {
  constexpr TColor colours[] = {clGray, clLime, clRed, clSkyBlue};
  // Only the two low bits count, so PaintStep can pass the shifted field without masking off the
  // bits above the state.
  return colours[state & 3];
}

const char* ModemStateText(std::uint8_t code) {
  for (const TModemStateRange& r : kModemStateTexts)
    if (code >= r.first && code <= r.last) return r.text;
  return "";
}

int SignalGaugePosition(std::uint8_t level) {
  if (level == kNoSignal) return 0;
  // 99 is checked first because it is also above 22.
  if (level > kLargestShownLevel) return kGaugeFull;
  return level;
}

// Bits 6 and 7 are dropped because they drive lamps of their own: 0xC5 gives "Zd: 5".
std::string EventCountCaption(std::uint8_t eventBits) { return "Zd: " + std::to_string(eventBits & 0x3F); }

std::string DailyCountCaption(std::uint8_t count) { return std::to_string(count) + " z"; }

std::string RenderAnalogueTemperature(std::uint16_t raw) {
  if (raw == 0) return {};
  // Scales the count to 2500 mV over 1024 steps and truncates: raw 300 gives 732 mV, shown as
  // "+23,2"; raw 100 gives 244 mV, shown as "-25,6".
  const std::uint32_t millivolts = std::uint32_t{raw} * 2500 / 1024;
  return millivolts >= 500 ? "+" + Tenths(millivolts - 500) : "-" + Tenths(500 - millivolts);
}

std::string RenderSignedTemperature(std::uint16_t raw) {
  if (raw > kNoReadingAbove) return {};
  // 0x8000 is minus zero and shows as "-0,0".
  return raw >= 0x8000 ? "-" + Tenths(raw - 0x8000u) : "+" + Tenths(raw);
}

std::string RenderHumidity(std::uint16_t raw) {
  if (raw > kNoReadingAbove) return {};
  return Tenths(raw) + "%";
}

namespace {

using RR = TStatusReply;
using RT = TStatusTarget;
using RS = TStatusRule;

}  // namespace

// Entries with the same step number run in table order, and a reading's text and its colour come
// from different steps. shift is the bit, or the low bit of the 2-bit state, read from the field,
// so Temp1 uses bits 6–7 of ReadingStates and Temp3 uses bits 0–1.
const std::array<TStatusStep, kStatusStepCount> StatusSteps = {{
    // Inputs: lime while open, red when shorted to ground.
    {1, "PanelIN1", RT::tgLampColour, RS::srLimeWhenSet, &RR::IoBits, 0},
    {1, "PanelIN2", RT::tgLampColour, RS::srLimeWhenSet, &RR::IoBits, 1},
    {1, "PanelIN3", RT::tgLampColour, RS::srLimeWhenSet, &RR::IoBits, 2},
    {1, "PanelIN4", RT::tgLampColour, RS::srLimeWhenSet, &RR::IoBits, 3},
    {1, "PanelIN5", RT::tgLampColour, RS::srLimeWhenSet, &RR::IoBits, 4},
    // Outputs: red while switched on.
    {2, "PanelPK", RT::tgLampColour, RS::srRedWhenSet, &RR::IoBits, 5},
    {2, "PanelOut2", RT::tgLampColour, RS::srRedWhenSet, &RR::IoBits, 6},
    {2, "PanelOut3", RT::tgLampColour, RS::srRedWhenSet, &RR::IoBits, 7},
    {3, "LabelZd", RT::tgCaption, RS::srEventCount, &RR::EventBits, 0},
    {4, "PanelFab", RT::tgLampColour, RS::srLimeWhenSet, &RR::EventBits, 7},
    {5, "PanelOut4", RT::tgLampColour, RS::srRedWhenSet, &RR::EventBits, 6},
    {6, "StatusBar", RT::tgModemText, RS::srModemText, &RR::ModemState, 0},
    {7, "BarRSSI", RT::tgGaugePosition, RS::srSignalGauge, &RR::SignalLevel, 0},
    {8, "LabelSMS", RT::tgCaption, RS::srDailyCount, &RR::SmsToday, 0},
    {8, "LabelVoice", RT::tgCaption, RS::srDailyCount, &RR::CallsToday, 0},
    {9, "Udc", RT::tgReadingText, RS::srVoltage, &RR::DcVoltage, 0},
    {10, "Temp1", RT::tgReadingText, RS::srAnalogueTemperature, &RR::T1Raw, 0},
    {10, "Temp2", RT::tgReadingText, RS::srAnalogueTemperature, &RR::T2Raw, 0},
    {11, "Uac", RT::tgReadingText, RS::srVoltage, &RR::ExtVoltage, 0},
    {12, "Temp1", RT::tgReadingColour, RS::srReadingState, &RR::ReadingStates, 6},
    {12, "Temp2", RT::tgReadingColour, RS::srReadingState, &RR::ReadingStates, 4},
    {12, "Uac", RT::tgReadingColour, RS::srLimeWhenSet, &RR::ReadingStates, 3},
    {12, "Udc", RT::tgReadingColour, RS::srLimeWhenSet, &RR::ReadingStates, 2},
    {12, "Temp3", RT::tgReadingColour, RS::srReadingState, &RR::ReadingStates, 0},
    {13, "Wilg", RT::tgReadingText, RS::srHumidity, &RR::HumidityRaw, 0},
    {14, "Temp3", RT::tgReadingText, RS::srSignedTemperature, &RR::T3Raw, 0},
    {15, "Wilg", RT::tgReadingColour, RS::srReadingState, &RR::HumidityState, 0},
    {16, "Icon_get", RT::tgEnabled, RS::srEnable, {}, 0},
    {16, "Icon_put", RT::tgEnabled, RS::srEnable, {}, 0},
}};

TStatusPaint PaintStep(const TStatusStep& step, const TStatusReply& reply) {
  TStatusPaint p;
  // srEnable steps carry no field, so they return the default paint before FieldValue is called.
  if (step.rule == RS::srEnable) return p;
  const unsigned v = FieldValue(reply, step.field);
  // Computed for every rule but read only by srLimeWhenSet and srRedWhenSet.
  const bool bit = ((v >> step.shift) & 1) != 0;
  switch (step.rule) {
    case RS::srLimeWhenSet: p.colour = bit ? clLime : clRed; break;
    case RS::srRedWhenSet: p.colour = bit ? clRed : clLime; break;
    case RS::srReadingState: p.colour = ReadingStateColour(v >> step.shift); break;
    case RS::srEventCount: p.text = EventCountCaption(static_cast<std::uint8_t>(v)); break;
    case RS::srModemText: p.text = ModemStateText(static_cast<std::uint8_t>(v)); break;
    case RS::srSignalGauge: p.position = SignalGaugePosition(static_cast<std::uint8_t>(v)); break;
    case RS::srDailyCount: p.text = DailyCountCaption(static_cast<std::uint8_t>(v)); break;
    case RS::srVoltage: p.text = RenderTenthsOfVolt(static_cast<std::uint8_t>(v)); break;
    case RS::srAnalogueTemperature: p.text = RenderAnalogueTemperature(static_cast<std::uint16_t>(v)); break;
    case RS::srSignedTemperature: p.text = RenderSignedTemperature(static_cast<std::uint16_t>(v)); break;
    case RS::srHumidity: p.text = RenderHumidity(static_cast<std::uint16_t>(v)); break;
    case RS::srEnable: break;  // handled above
  }
  // For the text rules, colour stays clBtnFace and position stays 0; the display uses only the
  // member its target needs.
  return p;
}

}  // namespace alvo
