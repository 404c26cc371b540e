/*
 * Checks the thirteen configuration limits from several sides. A TLimitBytes record starts at
 * zero, and RenderLimit turns one byte into display text under four encodings. LimitTable ties
 * each limit to its field, encoding, edit name, file offset and block offset.
 * ApplyStartupLimitDefaults fills the ten non-correction limits, and EncodeLimitsBlock and
 * DecodeLimitsBlock move the record to and from a 13-byte block in wire order. Decoding refuses
 * short payloads without touching the record and ignores every byte past the thirteenth.
 */
#include "config/limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string_view>

namespace alvo {
namespace {

// The block tests below depend on this: the startup block sends 0 for each correction because the
// defaults leave the zeroed corrections alone.
TEST(LimitBytes, AllZeroWhenConstructed) {
  const TLimitBytes limits;
  for (const TLimitInfo& info : LimitTable) EXPECT_EQ(LimitByte(limits, info), 0) << info.name;
}

// One byte and its expected text under each of the four encodings.
struct RenderRow {
  int byte;
  const char* wholeDegrees;
  const char* quarterDegrees;
  const char* tenthsOfVolt;
  const char* wholePercent;
};

// Rows sit at the edges of each encoding: 0, 255 and the values around 128, where whole degrees
// change sign and quarter degrees turn negative. For example, 129 is 129-128 = +1 whole degree, a
// sign bit with magnitude 1 = -0,25, 12,9V and 129 percent, while 128 shows as +0,0 and not as a
// negative zero.
const RenderRow kRenderRows[] = {
    {0, "-128", "+0,0", "0,0V", "0"},        {1, "-127", "+0,25", "0,1V", "1"},
    {2, "-126", "+0,50", "0,2V", "2"},       {3, "-125", "+0,75", "0,3V", "3"},
    {4, "-124", "+1,0", "0,4V", "4"},        {100, "-28", "+25,0", "10,0V", "100"},
    {105, "-23", "+26,25", "10,5V", "105"},  {127, "-1", "+31,75", "12,7V", "127"},
    {128, "+0", "+0,0", "12,8V", "128"},     {129, "+1", "-0,25", "12,9V", "129"},
    {130, "+2", "-0,50", "13,0V", "130"},    {132, "+4", "-1,0", "13,2V", "132"},
    {150, "+22", "-5,50", "15,0V", "150"},   {170, "+42", "-10,50", "17,0V", "170"},
    {254, "+126", "-31,50", "25,4V", "254"}, {255, "+127", "-31,75", "25,5V", "255"},
};

TEST(LimitRendering, EveryEncodingGivesTheDisplayTexts) {
  for (const RenderRow& row : kRenderRows) {
    const auto b = static_cast<std::uint8_t>(row.byte);
    EXPECT_EQ(RenderLimit(TLimitEncoding::leWholeDegrees, b), row.wholeDegrees) << row.byte;
    EXPECT_EQ(RenderLimit(TLimitEncoding::leQuarterDegrees, b), row.quarterDegrees) << row.byte;
    EXPECT_EQ(RenderLimit(TLimitEncoding::leTenthsOfVolt, b), row.tenthsOfVolt) << row.byte;
    EXPECT_EQ(RenderLimit(TLimitEncoding::leWholePercent, b), row.wholePercent) << row.byte;
  }
}

// Every text of every byte has the shape of its encoding and reads back as the byte.
TEST(LimitRendering, EveryTextReadsBackAsItsByte) {
  // Whole degrees always carry a sign, even for zero (+0), and have no leading zeros.
  const std::regex wholeDegrees(R"(([+-])(0|[1-9][0-9]*))");
  // Quarter degrees have a signed integer part and a fraction of exactly 0, 25, 50 or 75, so texts
  // such as 0,5 or 0,05 fail to match.
  const std::regex quarterDegrees(R"(([+-])(0|[1-9][0-9]*),(0|25|50|75))");
  // Volts have no sign, exactly one decimal digit and a trailing V.
  const std::regex tenthsOfVolt(R"((0|[1-9][0-9]*),([0-9])V)");
  const std::regex wholePercent(R"(0|[1-9][0-9]*)");
  std::smatch m;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const std::string degrees = RenderWholeDegrees(byte);
    ASSERT_TRUE(std::regex_match(degrees, m, wholeDegrees)) << b << ": " << degrees;
    // Whole degrees are the byte shifted by 128, so byte 0 reads -128 and byte 255 reads +127.
    EXPECT_EQ((m[1] == "-" ? -1 : 1) * std::stoi(m[2]), b - 128) << degrees;

    const std::string quarters = RenderQuarterDegrees(byte);
    ASSERT_TRUE(std::regex_match(quarters, m, quarterDegrees)) << b << ": " << quarters;
    // The minus sign appears only above 128, so byte 128, with its sign bit set and zero
    // magnitude, renders as +0,0.
    EXPECT_EQ(m[1] == "-", b > 128) << quarters;
    // The low seven bits count quarter degrees. For 133 the magnitude is 5, giving 125, which
    // matches integer 1 times 100 plus fraction 25 in -1,25.
    EXPECT_EQ(std::stoi(m[2]) * 100 + std::stoi(m[3]), (b & 0x7F) * 25) << quarters;

    const std::string volts = RenderTenthsOfVolt(byte);
    ASSERT_TRUE(std::regex_match(volts, m, tenthsOfVolt)) << b << ": " << volts;
    // For example, 105 renders as 10,5V and reads back as 10*10+5.
    EXPECT_EQ(std::stoi(m[1]) * 10 + std::stoi(m[2]), b) << volts;

    const std::string percent = RenderWholePercent(byte);
    ASSERT_TRUE(std::regex_match(percent, wholePercent)) << b << ": " << percent;
    EXPECT_EQ(std::stoi(percent), b);
  }
}

TEST(LimitTable, DescribesEachByteOnceWithItsEncodingAndEdit) {
  const struct {
    const char* name;
    TLimitEncoding encoding;
    const char* edit;
  } expected[] = {
      {"T1Correction", TLimitEncoding::leQuarterDegrees, "Edit_T1Korekta"},
      {"T2Correction", TLimitEncoding::leQuarterDegrees, "Edit_T2Korekta"},
      {"T3Correction", TLimitEncoding::leQuarterDegrees, "Edit_T3Korekta"},
      {"T1Min", TLimitEncoding::leWholeDegrees, "Edit_T1Min"},
      {"T1Max", TLimitEncoding::leWholeDegrees, "Edit_T1Max"},
      {"T2Min", TLimitEncoding::leWholeDegrees, "Edit_T2Min"},
      {"T2Max", TLimitEncoding::leWholeDegrees, "Edit_T2Max"},
      {"T3Min", TLimitEncoding::leWholeDegrees, "Edit_T3Min"},
      {"T3Max", TLimitEncoding::leWholeDegrees, "Edit_T3Max"},
      {"HumidityMin", TLimitEncoding::leWholePercent, "Edit_WMin"},
      {"HumidityMax", TLimitEncoding::leWholePercent, "Edit_WMax"},
      {"ExtSupplyLevel", TLimitEncoding::leTenthsOfVolt, "Edit_ACnap"},
      {"DcSupplyLevel", TLimitEncoding::leTenthsOfVolt, "Edit_DCnap"},
  };
  // Table order is fixed, so name, encoding and edit name are compared index by index.
  ASSERT_EQ(std::size(expected), LimitTable.size());
  for (std::size_t i = 0; i < LimitTable.size(); ++i) {
    EXPECT_STREQ(LimitTable[i].name, expected[i].name);
    EXPECT_EQ(LimitTable[i].encoding, expected[i].encoding) << expected[i].name;
    EXPECT_STREQ(LimitTable[i].editName, expected[i].edit);
  }

  // Each entry's member is the field of its name.
  TLimitBytes viaTable;
  // Writing i+1 through LimitByte and comparing with a record built by field name shows that each
  // entry reaches its own field; an entry aimed at another field would move a number. Designated
  // initializers must follow declaration order, so the fields are declared in this order.
  for (std::size_t i = 0; i < LimitTable.size(); ++i)
    LimitByte(viaTable, LimitTable[i]) = static_cast<std::uint8_t>(i + 1);
  const TLimitBytes byName{.T1Correction = 1, .T2Correction = 2, .T3Correction = 3, .T1Min = 4, .T1Max = 5,
                           .T2Min = 6, .T2Max = 7, .T3Min = 8, .T3Max = 9, .HumidityMin = 10, .HumidityMax = 11,
                           .ExtSupplyLevel = 12, .DcSupplyLevel = 13};
  EXPECT_EQ(viaTable, byName);
}

TEST(LimitTable, FileOrderPutsCorrectionsThenMinimumsThenMaximumsThenSupplies) {
  const std::string_view fileOrder[] = {"T1Correction", "T2Correction", "T3Correction", "T1Min",  "T2Min",
                                        "T3Min",        "HumidityMin",  "T1Max",        "T2Max",  "T3Max",
                                        "HumidityMax",  "ExtSupplyLevel", "DcSupplyLevel"};
  ASSERT_EQ(std::size(fileOrder), kFileLimitsSize);
  // File order differs from table order: corrections, the four minimums, the four maximums, then
  // the two supplies. Each offset must belong to exactly one entry before its name is checked, so
  // a gap or a duplicate fails at the count.
  for (std::size_t offset = 0; offset < kFileLimitsSize; ++offset) {
    const auto at = std::count_if(LimitTable.begin(), LimitTable.end(),
                                  [&](const TLimitInfo& info) { return info.fileOffset == offset; });
    ASSERT_EQ(at, 1) << "file offset " << offset;
    const auto it = std::find_if(LimitTable.begin(), LimitTable.end(),
                                 [&](const TLimitInfo& info) { return info.fileOffset == offset; });
    EXPECT_EQ(it->name, fileOrder[offset]) << "file offset " << offset;
  }
}

TEST(LimitTable, ShowAllOrderCoversEveryLimitOnce) {
  const std::string_view expected[] = {"T1Min",        "T1Max",        "T2Min",          "T2Max",
                                       "T3Min",        "T3Max",        "T1Correction",   "T2Correction",
                                       "T3Correction", "ExtSupplyLevel", "DcSupplyLevel", "HumidityMin",
                                       "HumidityMax"};
  // ShowAllLimitsOrder holds LimitTable indexes, and its order pairs each temperature minimum with
  // its maximum before the corrections, supplies and humidity.
  for (std::size_t i = 0; i < kLimitCount; ++i) EXPECT_EQ(LimitTable[ShowAllLimitsOrder[i]].name, expected[i]);
}

TEST(LimitDefaults, SetTheTenLimitsAndLeaveTheCorrections) {
  TLimitBytes limits;
  limits.T1Correction = 129;
  limits.T2Correction = 4;
  limits.T3Correction = 255;
  limits.HumidityMin = 99;
  // The corrections get arbitrary values first so the test can see the defaults leave them alone,
  // while the 99 in HumidityMin must become 30.
  ApplyStartupLimitDefaults(limits);
  EXPECT_EQ(limits.T1Correction, 129);
  EXPECT_EQ(limits.T2Correction, 4);
  EXPECT_EQ(limits.T3Correction, 255);

  // In bytes, the temperatures are 130 and 136, the supplies are 150 and 105, and humidity runs
  // from 30 to 80.
  const std::pair<TLimitId, const char*> texts[] = {
      {liT1Min, "+2"},   {liT1Max, "+8"},       {liT2Min, "+2"},        {liT2Max, "+8"}, {liT3Min, "+2"},
      {liT3Max, "+8"},   {liExtSupplyLevel, "15,0V"}, {liDcSupplyLevel, "10,5V"}, {liHumidityMin, "30"},
      {liHumidityMax, "80"},
  };
  for (const auto& [id, text] : texts) EXPECT_EQ(RenderLimit(limits, LimitTable[id]), text) << LimitTable[id].name;
}

TEST(LimitsBlock, StartUpBlockGoesOutInWireOrder) {
  TLimitBytes limits;
  ApplyStartupLimitDefaults(limits);
  // Wire order is T1Min, T1Max, T2Min, T2Max, T1Correction, T2Correction, the two supplies, T3Min,
  // T3Max, T3Correction, HumidityMin, HumidityMax. The corrections go out as 0 because the record
  // started zeroed.
  EXPECT_EQ(EncodeLimitsBlock(limits), BytesOf({130, 136, 130, 136, 0, 0, 150, 105, 130, 136, 0, 30, 80}));
}

TEST(LimitsBlock, ReplyIsPlacedByNameAndRendered) {
  TLimitBytes limits;
  ApplyStartupLimitDefaults(limits);
  // The same byte means different things by position: the leading 0 is T1Min at -128, while the 0
  // near the end is HumidityMin at 0 percent.
  const Bytes reply = BytesOf({0, 255, 128, 127, 129, 255, 150, 105, 130, 136, 4, 0, 100});
  ASSERT_TRUE(DecodeLimitsBlock(reply, limits));

  // Listed in wire order so that each text lines up with its byte. For example, 129 in fifth place
  // is T1Correction at -0,25, and 4 in eleventh place is T3Correction at +1,0.
  const std::pair<TLimitId, const char*> shown[] = {
      {liT1Min, "-128"},       {liT1Max, "+127"},       {liT2Min, "+0"},        {liT2Max, "-1"},
      {liT1Correction, "-0,25"}, {liT2Correction, "-31,75"}, {liExtSupplyLevel, "15,0V"}, {liDcSupplyLevel, "10,5V"},
      {liT3Min, "+2"},         {liT3Max, "+8"},         {liT3Correction, "+1,0"}, {liHumidityMin, "0"},
      {liHumidityMax, "100"},
  };
  for (const auto& [id, text] : shown) {
    EXPECT_EQ(RenderLimit(limits, LimitTable[id]), text) << LimitTable[id].editName;
  }
  // Re-encoding gives back the reply exactly, so decoding neither clamps nor reorders values.
  EXPECT_EQ(EncodeLimitsBlock(limits), reply);
}

TEST(LimitsBlock, MinimumAboveMaximumAndNegativeZeroTravelBackUnchanged) {
  TLimitBytes limits;
  // Inconsistent on purpose: T1Min 200 is above T1Max 100, HumidityMin 200 is past 100 percent,
  // and T1Correction and T3Correction hold 128, a negative zero.
  const Bytes reply = BytesOf({200, 100, 128, 128, 128, 0, 0, 255, 128, 0, 128, 200, 10});
  ASSERT_TRUE(DecodeLimitsBlock(reply, limits));
  EXPECT_EQ(RenderLimit(limits, LimitTable[liT1Correction]), "+0,0");
  // The text reads +0,0 but the stored byte stays 128, which lets the block come back byte for
  // byte.
  EXPECT_EQ(limits.T1Correction, 128);
  EXPECT_EQ(EncodeLimitsBlock(limits), reply);
}

TEST(LimitsBlock, LongerPayloadIsDecodedFromItsFirst13Bytes) {
  const Bytes block = BytesOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  TLimitBytes fromBlock;
  ASSERT_TRUE(DecodeLimitsBlock(block, fromBlock));
  // Tails of 1, 3 and 87 bytes, including 0xFF filler, must not change any field.
  for (const Bytes& tail : {BytesOf({99}), BytesOf({0, 0, 0}), Bytes(87, '\xFF')}) {
    TLimitBytes limits;
    ASSERT_TRUE(DecodeLimitsBlock(block + tail, limits));
    EXPECT_EQ(limits, fromBlock) << tail.size() << " extra bytes";
  }
}

TEST(LimitsBlock, ShortPayloadIsRefusedAndChangesNothing) {
  TLimitBytes defaults;
  ApplyStartupLimitDefaults(defaults);
  const Bytes full = BytesOf({0, 255, 128, 127, 129, 255, 150, 105, 130, 136, 4, 0, 100});
  // Every length from 0 to 12 is refused, and the record keeps its defaults with no partial copy.
  for (std::size_t length = 0; length < kLimitsBlockSize; ++length) {
    // Exactly the bytes given, so a read past them shows under a sanitizer.
    const Bytes payload = full.substr(0, length);
    TLimitBytes limits = defaults;
    EXPECT_FALSE(DecodeLimitsBlock(payload, limits)) << length << " bytes";
    EXPECT_EQ(limits, defaults) << length << " bytes";
  }
}

TEST(LimitsBlock, EveryByteValueRoundTripsAtEveryPosition) {
  // Distinct filler values make a byte written to the wrong offset visible in the re-encoded
  // block.
  const Bytes filler = BytesOf({11, 22, 33, 44, 55, 66, 77, 88, 99, 111, 122, 133, 144});
  for (const TLimitInfo& info : LimitTable) {
    for (int v = 0; v < 256; ++v) {
      Bytes block = filler;
      // Each of the 256 values placed at the entry's blockOffset must arrive in that entry's field
      // alone and encode back to the same block.
      block[info.blockOffset] = static_cast<char>(v);
      TLimitBytes limits;
      ASSERT_TRUE(DecodeLimitsBlock(block, limits));
      ASSERT_EQ(LimitByte(limits, info), v) << info.name;
      ASSERT_EQ(EncodeLimitsBlock(limits), block) << info.name << " = " << v;
    }
  }
}

}  // namespace
}  // namespace alvo
