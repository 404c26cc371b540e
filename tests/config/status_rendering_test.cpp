/*
 * Checks the controller's status reply from its bytes to what the status display paints. The
 * layout tests pin each field's offset, size and byte order, and show how short and long payloads
 * are handled. The rendering tests drive each text, colour and gauge function with edge values,
 * including the raw values that mean no reading. The step tests build a TStatusReply, run the
 * table of paint steps through the Painted helper, and check each control's colour, text, caption
 * or gauge for chosen bits and values.
 */
#include "config/status_rendering.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace alvo {
namespace {

// ---- the reply's layout ----

TEST(StatusReply, FieldsTileTheEighteenBytes) {
  // Where the next field must start; a gap or an overlap between neighbouring fields fails here.
  std::size_t next = 0;
  for (const TStatusField& f : StatusFields) {
    EXPECT_EQ(f.offset, next) << f.name;
    next = f.offset + FieldSize(f.member);
  }
  // The last field must end exactly at the reply size, so the table leaves no trailing byte
  // unassigned.
  EXPECT_EQ(next, kStatusReplySize);
}

TEST(StatusReply, DecodesEachFieldAtItsOffsetLittleEndian) {
  Bytes payload;
  // Bytes 0xA0 to 0xB1, each distinct, so a field read from the wrong offset shows a wrong value.
  for (int i = 0; i < 18; ++i) payload.push_back(static_cast<char>(0xA0 + i));
  const auto r = DecodeStatusReply(payload);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->IoBits, 0xA0);
  EXPECT_EQ(r->EventBits, 0xA1);
  EXPECT_EQ(r->ModemState, 0xA2);
  EXPECT_EQ(r->SignalLevel, 0xA3);
  EXPECT_EQ(r->SmsToday, 0xA4);
  EXPECT_EQ(r->CallsToday, 0xA5);
  EXPECT_EQ(r->DcVoltage, 0xA6);
  EXPECT_EQ(r->ExtVoltage, 0xA7);
  // Two-byte fields are little-endian: byte 8 is 0xA8 and byte 9 is 0xA9, giving 0xA9A8.
  EXPECT_EQ(r->T1Raw, 0xA9A8);
  EXPECT_EQ(r->T2Raw, 0xABAA);
  EXPECT_EQ(r->ReadingStates, 0xAC);
  EXPECT_EQ(r->HumidityRaw, 0xAEAD);
  EXPECT_EQ(r->T3Raw, 0xB0AF);
  EXPECT_EQ(r->HumidityState, 0xB1);
  // Encoding the decoded reply must give back the same 18 bytes.
  EXPECT_EQ(EncodeStatusReply(*r), payload);
}

TEST(StatusReply, ShortPayloadIsNoReplyAndLongerOneIsCut) {
  const Bytes full(18, '\x11');
  // Every length from 0 to 17 must decode to no reply at all, not a partly filled one.
  for (std::size_t n = 0; n < 18; ++n) EXPECT_FALSE(DecodeStatusReply(full.substr(0, n)).has_value()) << n;
  // Two extra bytes are ignored: re-encoding the result gives only the first 18 bytes.
  const auto longer = DecodeStatusReply(full + "\xFF\xFF");
  ASSERT_TRUE(longer.has_value());
  EXPECT_EQ(EncodeStatusReply(*longer), full);
}

// ---- the renderings ----

TEST(StatusRendering, SignalGauge) {
  // Levels up to 22 show as themselves, 99 shows as 0, and the other tested levels (23, 98, 100,
  // 255) all show as 20.
  const struct {
    int level;
    int position;
  } cases[] = {{0, 0}, {15, 15}, {20, 20}, {21, 21}, {22, 22}, {23, 20}, {98, 20}, {99, 0}, {100, 20}, {255, 20}};
  for (const auto& c : cases)
    EXPECT_EQ(SignalGaugePosition(static_cast<std::uint8_t>(c.level)), c.position) << c.level;
}

TEST(StatusRendering, ModemStateTextOfEveryCode) {
  const struct {
    int first, last;
    const char* text;
  } known[] = {
      {0, 2, "Załączenie modemu GSM"},   {3, 6, "Wykrywanie modemu GSM"},  {7, 8, "Sprawdzenie karty SIM"},
      {9, 10, "Wprowadzanie PIN"},       {11, 11, "Logowanie do sieci GSM"}, {12, 12, "Kasowanie SMS"},
      {13, 14, "Konfiguracja SMS"},      {15, 16, "Zapis SMSC"},           {17, 17, "Odczyt poziomu RSSI"},
      {18, 19, "Połączony z siecią GSM"}, {100, 100, "RESET modemu GSM"},
  };
  // Walks all 256 codes; the expected text is that of the range holding the code, or empty when no
  // range does.
  for (int code = 0; code < 256; ++code) {
    std::string expected;
    for (const auto& k : known)
      if (code >= k.first && code <= k.last) expected = k.text;
    EXPECT_EQ(ModemStateText(static_cast<std::uint8_t>(code)), expected) << code;
  }
  // ModemStateText gives a C string, hence STREQ for these codes between and beyond the ranges.
  for (int unknown : {20, 99, 101, 255}) EXPECT_STREQ(ModemStateText(static_cast<std::uint8_t>(unknown)), "");
}

TEST(StatusRendering, ReadingsWithTheirNoReadingCases) {
  // Analogue temperature: raw 0 means no reading, 205 is the zero point and lower raws are
  // negative. Signed temperature: bit 15 is the sign and the low 15 bits are tenths, so 32768 +
  // 105 gives -10,5, and raws above 64000 mean no reading. Humidity is tenths with a percent sign,
  // also empty above 64000.
  const struct {
    std::string (*render)(std::uint16_t);
    unsigned raw;
    const char* text;
  } cases[] = {
      {RenderAnalogueTemperature, 0, ""},
      {RenderAnalogueTemperature, 1, "-49,8"},
      {RenderAnalogueTemperature, 204, "-0,2"},
      {RenderAnalogueTemperature, 205, "+0,0"},
      {RenderAnalogueTemperature, 293, "+21,5"},
      {RenderAnalogueTemperature, 1023, "+199,7"},
      {RenderAnalogueTemperature, 65535, "+15949,7"},  // no overflow on the largest raw value
      {RenderSignedTemperature, 0, "+0,0"},
      {RenderSignedTemperature, 215, "+21,5"},
      {RenderSignedTemperature, 32767, "+3276,7"},
      {RenderSignedTemperature, 32768, "-0,0"},
      {RenderSignedTemperature, 32768 + 105, "-10,5"},
      {RenderSignedTemperature, 64000, "-3123,2"},
      {RenderSignedTemperature, 64001, ""},
      {RenderSignedTemperature, 65535, ""},
      {RenderHumidity, 0, "0,0%"},
      {RenderHumidity, 555, "55,5%"},
      {RenderHumidity, 1000, "100,0%"},
      {RenderHumidity, 64000, "6400,0%"},
      {RenderHumidity, 64001, ""},
      {RenderHumidity, 65535, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.render(static_cast<std::uint16_t>(c.raw)), c.text) << c.raw;
}

TEST(StatusRendering, CountersAndStateColours) {
  // Only the low six bits count: 0xC5 gives 5 and 0x3F gives 63.
  EXPECT_EQ(EventCountCaption(0xC5), "Zd: 5");
  EXPECT_EQ(EventCountCaption(0x3F), "Zd: 63");
  EXPECT_EQ(DailyCountCaption(0), "0 z");
  EXPECT_EQ(DailyCountCaption(255), "255 z");
  // The reading states 0 to 3 map to grey, lime, red and sky blue.
  EXPECT_EQ(ReadingStateColour(0), clGray);
  EXPECT_EQ(ReadingStateColour(1), clLime);
  EXPECT_EQ(ReadingStateColour(2), clRed);
  EXPECT_EQ(ReadingStateColour(3), clSkyBlue);
}

// ---- the display's steps ----

// What the steps paint for one reply, by control and target.
struct Painted {
  explicit Painted(const TStatusReply& reply) : reply(reply) {}
  // Paints the first step whose control and target both match; when none does, it records a
  // failure and returns a default paint.
  TStatusPaint operator()(const std::string& control, TStatusTarget target) const {
    for (const TStatusStep& s : StatusSteps)
      if (s.control == control && s.target == target) return PaintStep(s, reply);
    ADD_FAILURE() << "no step paints " << control;
    return {};
  }
  TColor Colour(const std::string& control, TStatusTarget target = TStatusTarget::tgLampColour) const {
    return (*this)(control, target).colour;
  }
  std::string Text(const std::string& control, TStatusTarget target = TStatusTarget::tgReadingText) const {
    return (*this)(control, target).text;
  }
  TStatusReply reply;
};

// Step numbers never decrease, and exactly 16 distinct numbers from 1 to 16 appear, so several
// rows may share a step but none is skipped.
TEST(StatusSteps, RunInOrderOneToSixteen) {
  std::set<int> seen;
  int last = 0;
  for (const TStatusStep& s : StatusSteps) {
    EXPECT_GE(s.step, last) << s.control;
    last = s.step;
    seen.insert(s.step);
  }
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 16);
}

// Bits 0 to 4 light an input lime when set; bits 5 to 7 turn an output red when set.
TEST(StatusSteps, InputAndOutputLamps) {
  const char* inputs[] = {"PanelIN1", "PanelIN2", "PanelIN3", "PanelIN4", "PanelIN5"};
  const char* outputs[] = {"PanelPK", "PanelOut2", "PanelOut3"};
  const struct {
    int ioBits;
    TColor input, output;
  } cases[] = {{0x1F, clLime, clLime}, {0xE0, clRed, clRed}, {0x00, clRed, clLime}, {0xFF, clLime, clRed}};
  for (const auto& c : cases) {
    TStatusReply r;
    r.IoBits = static_cast<std::uint8_t>(c.ioBits);
    const Painted p(r);
    for (const char* in : inputs) EXPECT_EQ(p.Colour(in), c.input) << in << " " << c.ioBits;
    for (const char* out : outputs) EXPECT_EQ(p.Colour(out), c.output) << out << " " << c.ioBits;
  }
  // One bit, one lamp.
  TStatusReply r;
  // 0x24 sets bit 2, so IN3 is lime, and bit 5, so PanelPK is red; bit 6 is clear, so PanelOut2
  // stays lime.
  r.IoBits = 0x24;  // IN3 open, OUT1 on
  const Painted p(r);
  EXPECT_EQ(p.Colour("PanelIN3"), clLime);
  EXPECT_EQ(p.Colour("PanelIN2"), clRed);
  EXPECT_EQ(p.Colour("PanelPK"), clRed);
  EXPECT_EQ(p.Colour("PanelOut2"), clLime);
}

// The cases set bits 6 and 7 together, so they do not tell which of the two drives PanelOut4 and
// which drives PanelFab.
TEST(StatusSteps, EventBitsGiveTheCountOut4AndTheFFlag) {
  const struct {
    int eventBits;
    const char* caption;
    TColor out4, flag;
  } cases[] = {{0xC5, "Zd: 5", clRed, clLime}, {0x3F, "Zd: 63", clLime, clRed}, {0x00, "Zd: 0", clLime, clRed}};
  for (const auto& c : cases) {
    TStatusReply r;
    r.EventBits = static_cast<std::uint8_t>(c.eventBits);
    const Painted p(r);
    EXPECT_EQ(p.Text("LabelZd", TStatusTarget::tgCaption), c.caption);
    EXPECT_EQ(p.Colour("PanelOut4"), c.out4) << c.eventBits;
    EXPECT_EQ(p.Colour("PanelFab"), c.flag) << c.eventBits;
  }
}

// Traced from the cases: bits 7-6, 5-4 and 1-0 hold Temp1, Temp2 and Temp3 as a state 0 to 3. Bit
// 3 paints Uac and bit 2 paints Udc, lime when set and red when clear. Humidity uses bits 1-0 of
// HumidityState. For example, 0x3B gives 00, 11, 1, 0 and 11: grey, sky blue, lime, red, sky blue.
TEST(StatusSteps, ReadingStatesColourTheReadings) {
  const struct {
    int readingStates, humidityState;
    TColor temp1, temp2, uac, udc, temp3, wilg;
  } cases[] = {
      {0xC4, 0x00, clSkyBlue, clGray, clRed, clLime, clGray, clGray},
      {0x5D, 0x01, clLime, clLime, clLime, clLime, clLime, clLime},
      {0xA2, 0xFE, clRed, clRed, clRed, clRed, clRed, clRed},  // humidity: bits 7-2 are not read
      {0x3B, 0x03, clGray, clSkyBlue, clLime, clRed, clSkyBlue, clSkyBlue},
  };
  for (const auto& c : cases) {
    TStatusReply r;
    r.ReadingStates = static_cast<std::uint8_t>(c.readingStates);
    r.HumidityState = static_cast<std::uint8_t>(c.humidityState);
    const Painted p(r);
    const auto colour = [&](const char* control) { return p.Colour(control, TStatusTarget::tgReadingColour); };
    EXPECT_EQ(colour("Temp1"), c.temp1) << c.readingStates;
    EXPECT_EQ(colour("Temp2"), c.temp2) << c.readingStates;
    EXPECT_EQ(colour("Uac"), c.uac) << c.readingStates;
    EXPECT_EQ(colour("Udc"), c.udc) << c.readingStates;
    EXPECT_EQ(colour("Temp3"), c.temp3) << c.readingStates;
    EXPECT_EQ(colour("Wilg"), c.wilg) << c.humidityState;
  }
}

// Voltages are tenths with a V. T1 and T2 use the analogue rendering and T3 the signed one; T2Raw
// 0 and HumidityRaw 64001 are no readings and give empty text.
TEST(StatusSteps, ReadingsCountersModemAndGaugeFromTheirFields) {
  TStatusReply r;
  r.DcVoltage = 125;
  r.ExtVoltage = 5;
  r.T1Raw = 293;
  r.T2Raw = 0;
  r.T3Raw = 32768 + 105;
  r.HumidityRaw = 64001;
  r.SmsToday = 7;
  r.CallsToday = 0;
  r.ModemState = 19;
  r.SignalLevel = 21;
  const Painted p(r);
  EXPECT_EQ(p.Text("Udc"), "12,5V");
  EXPECT_EQ(p.Text("Uac"), "0,5V");
  EXPECT_EQ(p.Text("Temp1"), "+21,5");
  EXPECT_EQ(p.Text("Temp2"), "");
  EXPECT_EQ(p.Text("Temp3"), "-10,5");
  EXPECT_EQ(p.Text("Wilg"), "");
  EXPECT_EQ(p.Text("LabelSMS", TStatusTarget::tgCaption), "7 z");
  EXPECT_EQ(p.Text("LabelVoice", TStatusTarget::tgCaption), "0 z");
  EXPECT_EQ(p.Text("StatusBar", TStatusTarget::tgModemText), "Połączony z siecią GSM");
  EXPECT_EQ(p("BarRSSI", TStatusTarget::tgGaugePosition).position, 21);

  // A zero voltage still renders as 0,0V, unlike an analogue temperature, whose raw zero gives
  // empty text.
  r.DcVoltage = 0;
  EXPECT_EQ(Painted(r).Text("Udc"), "0,0V");
}

}  // namespace
}  // namespace alvo
