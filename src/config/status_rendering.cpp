#include "config/status_rendering.h"

#include "config/limits.h"

namespace alvo {

namespace {

struct TModemStateRange {
  std::uint8_t first;
  std::uint8_t last;
  const char* text;
};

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

std::string Tenths(unsigned t) { return std::to_string(t / 10) + "," + std::to_string(t % 10); }

}  // namespace

TColor ReadingStateColour(unsigned state) {
  constexpr TColor colours[] = {clGray, clLime, clRed, clSkyBlue};
  return colours[state & 3];
}

const char* ModemStateText(std::uint8_t code) {
  for (const TModemStateRange& r : kModemStateTexts)
    if (code >= r.first && code <= r.last) return r.text;
  return "";
}

int SignalGaugePosition(std::uint8_t level) {
  if (level == kNoSignal) return 0;
  if (level > kLargestShownLevel) return kGaugeFull;
  return level;
}

std::string EventCountCaption(std::uint8_t eventBits) { return "Zd: " + std::to_string(eventBits & 0x3F); }

std::string DailyCountCaption(std::uint8_t count) { return std::to_string(count) + " z"; }

std::string RenderAnalogueTemperature(std::uint16_t raw) {
  if (raw == 0) return {};
  const std::uint32_t millivolts = std::uint32_t{raw} * 2500 / 1024;
  return millivolts >= 500 ? "+" + Tenths(millivolts - 500) : "-" + Tenths(500 - millivolts);
}

std::string RenderSignedTemperature(std::uint16_t raw) {
  if (raw > kNoReadingAbove) return {};
  return raw >= 0x8000 ? "-" + Tenths(raw - 0x8000u) : "+" + Tenths(raw);
}

std::string RenderHumidity(std::uint16_t raw) {
  if (raw > kNoReadingAbove) return {};
  return Tenths(raw) + "%";
}

namespace {

using R = TStatusReply;
using T = TStatusTarget;
using S = TStatusRule;

}  // namespace

const std::array<TStatusStep, kStatusStepCount> StatusSteps = {{
    // Inputs: lime while open, red when shorted to ground.
    {1, "PanelIN1", T::tgLampColour, S::srLimeWhenSet, &R::IoBits, 0},
    {1, "PanelIN2", T::tgLampColour, S::srLimeWhenSet, &R::IoBits, 1},
    {1, "PanelIN3", T::tgLampColour, S::srLimeWhenSet, &R::IoBits, 2},
    {1, "PanelIN4", T::tgLampColour, S::srLimeWhenSet, &R::IoBits, 3},
    {1, "PanelIN5", T::tgLampColour, S::srLimeWhenSet, &R::IoBits, 4},
    // Outputs: red while switched on.
    {2, "PanelPK", T::tgLampColour, S::srRedWhenSet, &R::IoBits, 5},
    {2, "PanelOut2", T::tgLampColour, S::srRedWhenSet, &R::IoBits, 6},
    {2, "PanelOut3", T::tgLampColour, S::srRedWhenSet, &R::IoBits, 7},
    {3, "LabelZd", T::tgCaption, S::srEventCount, &R::EventBits, 0},
    {4, "PanelFab", T::tgLampColour, S::srLimeWhenSet, &R::EventBits, 7},
    {5, "PanelOut4", T::tgLampColour, S::srRedWhenSet, &R::EventBits, 6},
    {6, "StatusBar", T::tgModemText, S::srModemText, &R::ModemState, 0},
    {7, "BarRSSI", T::tgGaugePosition, S::srSignalGauge, &R::SignalLevel, 0},
    {8, "LabelSMS", T::tgCaption, S::srDailyCount, &R::SmsToday, 0},
    {8, "LabelVoice", T::tgCaption, S::srDailyCount, &R::CallsToday, 0},
    {9, "Udc", T::tgReadingText, S::srVoltage, &R::DcVoltage, 0},
    {10, "Temp1", T::tgReadingText, S::srAnalogueTemperature, &R::T1Raw, 0},
    {10, "Temp2", T::tgReadingText, S::srAnalogueTemperature, &R::T2Raw, 0},
    {11, "Uac", T::tgReadingText, S::srVoltage, &R::ExtVoltage, 0},
    {12, "Temp1", T::tgReadingColour, S::srReadingState, &R::ReadingStates, 6},
    {12, "Temp2", T::tgReadingColour, S::srReadingState, &R::ReadingStates, 4},
    {12, "Uac", T::tgReadingColour, S::srLimeWhenSet, &R::ReadingStates, 3},
    {12, "Udc", T::tgReadingColour, S::srLimeWhenSet, &R::ReadingStates, 2},
    {12, "Temp3", T::tgReadingColour, S::srReadingState, &R::ReadingStates, 0},
    {13, "Wilg", T::tgReadingText, S::srHumidity, &R::HumidityRaw, 0},
    {14, "Temp3", T::tgReadingText, S::srSignedTemperature, &R::T3Raw, 0},
    {15, "Wilg", T::tgReadingColour, S::srReadingState, &R::HumidityState, 0},
    {16, "Icon_get", T::tgEnabled, S::srEnable, {}, 0},
    {16, "Icon_put", T::tgEnabled, S::srEnable, {}, 0},
}};

TStatusPaint PaintStep(const TStatusStep& step, const TStatusReply& reply) {
  TStatusPaint p;
  if (step.rule == S::srEnable) return p;
  const unsigned v = FieldValue(reply, step.field);
  const bool bit = ((v >> step.shift) & 1) != 0;
  switch (step.rule) {
    case S::srLimeWhenSet: p.colour = bit ? clLime : clRed; break;
    case S::srRedWhenSet: p.colour = bit ? clRed : clLime; break;
    case S::srReadingState: p.colour = ReadingStateColour(v >> step.shift); break;
    case S::srEventCount: p.text = EventCountCaption(static_cast<std::uint8_t>(v)); break;
    case S::srModemText: p.text = ModemStateText(static_cast<std::uint8_t>(v)); break;
    case S::srSignalGauge: p.position = SignalGaugePosition(static_cast<std::uint8_t>(v)); break;
    case S::srDailyCount: p.text = DailyCountCaption(static_cast<std::uint8_t>(v)); break;
    case S::srVoltage: p.text = RenderTenthsOfVolt(static_cast<std::uint8_t>(v)); break;
    case S::srAnalogueTemperature: p.text = RenderAnalogueTemperature(static_cast<std::uint16_t>(v)); break;
    case S::srSignedTemperature: p.text = RenderSignedTemperature(static_cast<std::uint16_t>(v)); break;
    case S::srHumidity: p.text = RenderHumidity(static_cast<std::uint16_t>(v)); break;
    case S::srEnable: break;  // handled above
  }
  return p;
}

}  // namespace alvo
