/*
 * Checks the configuration block table against an expected list of fifty rows. Each row is checked
 * for its read and write commands, encoding, write wait, first control's sync colour and owned
 * controls. Commands follow from the row position alone, and lookups by command find the same
 * table entries. Further tests check that no control belongs to two rows, and that the matrix,
 * options and limits rows hold their controls in the order the tables give. TextOfReply is checked
 * on its own at the end.
 */
#include "config/config_blocks.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/limits.h"
#include "config/notify_matrix.h"
#include "config/options_block.h"
#include "config/sync_colours.h"

namespace alvo {
namespace {

using E = TBlockEncoding;

// Copies the control names into strings so they can be compared, sorted and used as map keys.
std::vector<std::string> NamesOf(const TConfigBlock& block) {
  std::vector<std::string> names;
  for (const TBlockControl& c : block.Controls) names.emplace_back(c.name);
  return names;
}

// The block table as the controller's documentation gives it: the edit of
// each text row, or the encoding of a fixed-layout row, with its write wait
// and the colour of its (first) control.
struct ExpectedRow {
  int k;
  const char* edit;  // nullptr for a fixed-layout row
  E encoding;
  int wait;
  TColor colour;
};

// Listed in row order, so row k sits at index k − 1 of ConfigBlocks. Rows 25, 26 and 39 have no
// edit because they use a fixed layout.
const ExpectedRow kExpected[] = {
    {1, "Edit_pin", E::beText, 10, clSyncNumber},        {2, "Edit_operator", E::beText, 10, clSyncNumber},
    {3, "Edit_Tel1", E::beText, 10, clSyncNumber},       {4, "Edit_Tel2", E::beText, 10, clSyncNumber},
    {5, "Edit_Tel3", E::beText, 10, clSyncNumber},       {6, "Edit_Tel4", E::beText, 10, clSyncNumber},
    {7, "Edit_IN1N", E::beText, 60, clSyncNormal},       {8, "Edit_IN2N", E::beText, 60, clSyncNormal},
    {9, "Edit_IN3N", E::beText, 60, clSyncNormal},       {10, "Edit_IN4N", E::beText, 60, clSyncNormal},
    {11, "Edit_IN5N", E::beText, 60, clSyncNormal},      {12, "Edit_IN1A", E::beText, 60, clSyncAlarm},
    {13, "Edit_IN2A", E::beText, 60, clSyncAlarm},       {14, "Edit_IN3A", E::beText, 60, clSyncAlarm},
    {15, "Edit_IN4A", E::beText, 60, clSyncAlarm},       {16, "Edit_IN5A", E::beText, 60, clSyncAlarm},
    {17, "Edit_Out1zal", E::beText, 10, clSyncAlarm},    {18, "Edit_Out2zal", E::beText, 10, clSyncAlarm},
    {19, "Edit_Out1wyl", E::beText, 10, clSyncNormal},   {20, "Edit_Out2wyl", E::beText, 10, clSyncNormal},
    {21, "Edit_OUT3Zal", E::beText, 10, clSyncAlarm},    {22, "Edit_Out3Wyl", E::beText, 10, clSyncNormal},
    {23, "Edit_OUT4Zal", E::beText, 10, clSyncAlarm},    {24, "Edit_Out4Wyl", E::beText, 10, clSyncNormal},
    {25, nullptr, E::beNotifyMatrix, 10, clWindow},      {26, nullptr, E::beOptionsBlock, 10, clWindow},
    {27, "EditPotw", E::beText, 10, clWindow},           {28, "EditAutotest", E::beText, 10, clWindow},
    {29, "Edit_ACa", E::beText, 60, clSyncAlarm},        {30, "Edit_ACn", E::beText, 60, clSyncNormal},
    {31, "Edit_DCa", E::beText, 60, clSyncAlarm},        {32, "Edit_DCn", E::beText, 60, clSyncNormal},
    {33, "Edit_T1a", E::beText, 60, clSyncAlarm},        {34, "Edit_T1ok", E::beText, 60, clSyncNormal},
    {35, "Edit_T1n", E::beText, 60, clSkyBlue},          {36, "Edit_T2a", E::beText, 60, clSyncAlarm},
    {37, "Edit_T2ok", E::beText, 60, clSyncNormal},      {38, "Edit_T2n", E::beText, 60, clSkyBlue},
    {39, nullptr, E::beLimitsBlock, 10, clWindow},       {40, "Edit_Tel5", E::beText, 10, clSyncNumber},
    {41, "Edit_Tel6", E::beText, 10, clSyncNumber},      {42, "Edit_Tel7", E::beText, 10, clSyncNumber},
    {43, "Edit_Tel8", E::beText, 10, clSyncNumber},      {44, "JakiStan", E::beText, 10, clWindow},
    {45, "Edit_Wa", E::beText, 60, clSyncAlarm},         {46, "Edit_Wok", E::beText, 60, clSyncNormal},
    {47, "Edit_Wn", E::beText, 60, clSkyBlue},           {48, "Edit_T3a", E::beText, 60, clSyncAlarm},
    {49, "Edit_T3ok", E::beText, 60, clSyncNormal},      {50, "Edit_T3n", E::beText, 60, clSkyBlue},
};

TEST(ConfigBlocks, EveryRowHasItsCommandsEncodingWaitAndColour) {
  ASSERT_EQ(std::size(kExpected), ConfigBlocks.size());
  for (const ExpectedRow& want : kExpected) {
    SCOPED_TRACE("row " + std::to_string(want.k));
    const TConfigBlock& row = ConfigBlocks[static_cast<std::size_t>(want.k - 1)];
    // Row 1 reads with command 4 and writes with 5. Row 50 reads with 102 and writes with 103.
    EXPECT_EQ(row.ReadCommand, 2 * want.k + 2);
    EXPECT_EQ(row.WriteCommand, row.ReadCommand + 1);
    EXPECT_EQ(row.Position(), want.k);
    EXPECT_EQ(&ConfigBlock(want.k), &row);
    EXPECT_EQ(row.Encoding, want.encoding);
    EXPECT_EQ(row.WriteWait, want.wait);
    ASSERT_FALSE(row.Controls.empty());
    EXPECT_EQ(row.Controls.front().syncColour, want.colour);
    if (want.edit) {
      ASSERT_EQ(row.Controls.size(), 1u);
      EXPECT_STREQ(row.Controls.front().name, want.edit);
      EXPECT_EQ(row.Controls.front().kind, TControlKind::ckEdit);
    }
    // Only row 2 carries a preset list, and the list is not one of the row's controls.
    EXPECT_EQ(row.PresetList != nullptr, want.k == 2);
  }
  EXPECT_STREQ(ConfigBlock(2).PresetList, "Combo_operator");
}

// The long waits belong to exactly the texts of the inputs, the supplies and the readings.
TEST(ConfigBlocks, LongWritesAreTheAlarmAndReadingTexts) {
  for (const TConfigBlock& row : ConfigBlocks) {
    const int w = row.WriteCommand;
    // Since the write command is 2k + 3, the ranges 17–35, 61–79 and 93–103 cover rows 7–16, 29–38
    // and 45–50.
    const bool longWrite = (w >= 17 && w <= 35) || (w >= 61 && w <= 79) || (w >= 93 && w <= 103);
    EXPECT_EQ(row.WriteWait, longWrite ? 60 : 10) << "write " << w;
  }
}

TEST(ConfigBlocks, RowsAreFoundByTheirReadAndWriteCommands) {
  for (const TConfigBlock& row : ConfigBlocks) {
    EXPECT_EQ(ConfigBlockOfCommand(row.ReadCommand), &row);
    EXPECT_EQ(ConfigBlockOfCommand(row.WriteCommand), &row);
  }
  // Commands 0–3 fall below row 1's read command of 4, and 104 and above fall past row 50's write
  // command of 103, so none of them finds a row.
  for (int c : {0, 1, 2, 3, 104, 105, 200, 253, 254, 255})
    EXPECT_EQ(ConfigBlockOfCommand(static_cast<std::uint8_t>(c)), nullptr) << c;
}

TEST(ConfigBlocks, NoControlBelongsToTwoRowsAndTheOperatorListToNone) {
  std::map<std::string, int> rowOf;
  for (const TConfigBlock& row : ConfigBlocks)
    for (const std::string& name : NamesOf(row)) {
      const auto [it, fresh] = rowOf.emplace(name, row.Position());
      EXPECT_TRUE(fresh) << name << " in rows " << it->second << " and " << row.Position();
    }
  EXPECT_EQ(rowOf.count("Combo_operator"), 0u);
  EXPECT_EQ(rowOf.count("Edit_haslo"), 0u);
  // 47 texts, 176 matrix boxes, 30 options controls, 13 limit displays.
  EXPECT_EQ(rowOf.size(), 47u + 176u + 30u + 13u);
}

TEST(ConfigBlocks, TheMatrixRowHoldsEveryBoxInBitOrder) {
  const TConfigBlock& row = ConfigBlock(kMatrixBlock);
  ASSERT_EQ(row.Controls.size(), kNotifyMatrixBytes * kMatrixTelephones);
  std::size_t i = 0;
  for (std::size_t byte = 0; byte < kNotifyMatrixBytes; ++byte)
    for (int n = 1; n <= kMatrixTelephones; ++n, ++i) {
      // Each alarm source owns two bytes: the even byte gives the "T" boxes and the odd one the
      // "S" boxes, each numbered 1 to 8.
      const std::string name =
          std::string("Box") + kAlarmSources[byte / 2].namePart + (byte % 2 ? "S" : "T") + std::to_string(n);
      EXPECT_EQ(row.Controls[i].name, name);
      EXPECT_EQ(row.Controls[i].kind, TControlKind::ckCheckBox);
      EXPECT_EQ(row.Controls[i].syncColour, clWindow);
    }
  // Index 112 is the first box of byte 14, the "T" half of source 7.
  EXPECT_STREQ(row.Controls[14 * 8].name, "BoxACT1");
  EXPECT_STREQ(row.Controls.back().name, "BoxWS8");
}

TEST(ConfigBlocks, TheOptionsRowPaintsInTheOrderOfAnAcknowledgedWrite) {
  const std::vector<std::string> expected = {
      "BoxOut1NC",   "BoxOut2NC",     "BoxOut3NC",   "BoxOut4NC",   "BoxOut1Mono",     "BoxOut2Mono",
      "BoxOut3Mono", "BoxOut4Mono",   "BoxPotw",     "BoxAutoTest", "Out1Czas",        "Out2Czas",
      "Out3Czas",    "Out4Czas",      "ComboOut1",   "ComboOut2",   "ComboOut3",       "ComboOut4",
      "T1send",      "T2send",        "ACsend",      "DCsend",      "T3send",          "Wilgsend",
      "BoxWyslijStan", "BoxCA",       "BoxOut1sygn", "Edit_LimitSMS", "Edit_LimitVoice", "IleTest"};
  const TConfigBlock& row = ConfigBlock(kOptionsBlock);
  EXPECT_EQ(NamesOf(row), expected);
  for (const TBlockControl& c : row.Controls) {
    const std::string name = c.name;
    const bool limit = name == "Edit_LimitSMS" || name == "Edit_LimitVoice";
    EXPECT_EQ(c.syncColour, limit ? clSyncNumber : clWindow) << name;
    // The kind follows from the name: a "Box" prefix or a "send" suffix means a check box, a
    // "Combo" prefix a combo box, and anything else an edit.
    const TControlKind kind = name.rfind("Box", 0) == 0 || name.ends_with("send") ? TControlKind::ckCheckBox
                              : name.rfind("Combo", 0) == 0                      ? TControlKind::ckComboBox
                                                                                 : TControlKind::ckEdit;
    EXPECT_EQ(c.kind, kind) << name;
  }
}

// What the options tables name is the row's controls; a read paints every one
// of them but the two daily limits at its end.
TEST(ConfigBlocks, TheOptionsTablesNameTheRowsControls) {
  const TConfigBlock& row = ConfigBlock(kOptionsBlock);
  std::multiset<std::string> tabled;
  for (const auto& bit : kOutputModeBits) tabled.insert(bit.box);
  for (const auto& bit : kOptionFlagBits) tabled.insert(bit.box);
  for (const auto& bit : kStatusReplyBits) tabled.insert(bit.box);
  for (const auto& field : kOptionNumbers) tabled.insert(field.control);
  for (const auto& field : kThresholdLists) tabled.insert(field.control);
  const std::vector<std::string> names = NamesOf(row);
  // Multisets make a name listed twice across the tables fail as well as a missing one.
  EXPECT_EQ(tabled, std::multiset<std::string>(names.begin(), names.end()));

  std::multiset<std::string> painted(kOptionsReadPaintOrder.begin(), kOptionsReadPaintOrder.end());
  painted.insert("Edit_LimitSMS");
  painted.insert("Edit_LimitVoice");
  EXPECT_EQ(painted, tabled);
  // A read paints IleTest first.
  EXPECT_STREQ(kOptionsReadPaintOrder.front(), "IleTest");
  // The first kDailyLimitCount entries of kOptionNumbers are the daily limits, in the number
  // colour.
  for (std::size_t i = 0; i < kDailyLimitCount; ++i)
    EXPECT_EQ(FindBlockControl(row, kOptionNumbers[i].control)->syncColour, clSyncNumber);
}

// The limit table and the row's controls name the same thirteen displays, starting with T1Min.
TEST(ConfigBlocks, TheLimitsRowHoldsTheThirteenDisplays) {
  const TConfigBlock& row = ConfigBlock(kLimitsBlock);
  std::set<std::string> displays;
  for (const TLimitInfo& info : LimitTable) displays.insert(info.editName);
  const std::vector<std::string> names = NamesOf(row);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), displays);
  EXPECT_EQ(names.size(), kLimitCount);
  EXPECT_EQ(names.front(), "Edit_T1Min");
  for (const TBlockControl& c : row.Controls) EXPECT_EQ(c.syncColour, clWindow) << c.name;
}

TEST(ConfigBlocks, FindBlockControlNamesOnlyTheRowsOwn) {
  EXPECT_NE(FindBlockControl(ConfigBlock(kOptionsBlock), "BoxCA"), nullptr);
  EXPECT_EQ(FindBlockControl(ConfigBlock(kOptionsBlock), "Edit_pin"), nullptr);
  EXPECT_EQ(FindBlockControl(ConfigBlock(2), "Combo_operator"), nullptr);
}

TEST(TextBlocks, ReadShowsThePayloadUpToItsFirstZeroByte) {
  const struct {
    Bytes payload;
    Bytes shown;
  } cases[] = {
      {Bytes("AB\0CD", 5), "AB"},
      {"ABCD", "ABCD"},
      {"", ""},
      {Bytes("\0", 1), ""},
      {Bytes("+48790998250\0\0", 14), "+48790998250"},
      {Bytes(100, 'x'), Bytes(100, 'x')},
      {Bytes("\xA3\xB9\0\xFF", 4), "\xA3\xB9"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextOfReply(c.payload), c.shown) << c.payload;
}

}  // namespace
}  // namespace alvo
