// The character classes, the exit-default rules and the table of marked
// controls, without the window.
#include "editing/edit_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "config/notify_matrix.h"
#include "config/sync_colours.h"
#include "editing/modified_marks.h"

namespace alvo {
namespace {

// Every UTF-16 unit a key can type, against the characters each class keeps.
TEST(KeyClasses, EachKeepsExactlyItsCharacters) {
  // Carriage return and backspace pass every class, so Enter and erasing still work in filtered
  // edits.
  const std::u16string digits = u"\r\b0123456789";
  const std::u16string phone = digits + u"+";
  // The counter is char32_t so that the loop can pass 0xFFFF and end; a char16_t counter would
  // wrap to 0.
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const auto key = static_cast<char16_t>(c);
    EXPECT_EQ(DigitKeyFilter(key), digits.find(key) != std::u16string::npos) << int(c);
    EXPECT_EQ(PhoneKeyFilter(key), phone.find(key) != std::u16string::npos) << int(c);
    // The no-space class rejects the space and nothing else.
    EXPECT_EQ(NoSpaceKeyFilter(key), key != u' ') << int(c);
  }
}

TEST(KeyClasses, EveryFilteredEditHasOneRow) {
  std::set<std::string> names;
  // A second row for the same edit fails on insertion.
  for (const TKeyFilterRow& row : KeyFilters) EXPECT_TRUE(names.insert(row.editName).second) << row.editName;
}

// The access code rule repairs lengths below 4 to the given default code. The zero rule repairs
// only an empty text, and the one rule by length only an empty text.
TEST(ExitDefaults, RepairByLengthThenByValue) {
  const struct {
    TExitRule rule;
    std::size_t length;
    std::optional<std::string> byLength;
  } lengths[] = {
      {TExitRule::erAccessCode, 0, "5927"},    {TExitRule::erAccessCode, 3, "5927"},
      {TExitRule::erAccessCode, 4, {}},        {TExitRule::erAccessCode, 6, {}},
      {TExitRule::erZeroWhenEmpty, 0, "0"},    {TExitRule::erZeroWhenEmpty, 1, {}},
      {TExitRule::erOneWhenEmptyOrZero, 0, "1"}, {TExitRule::erOneWhenEmptyOrZero, 2, {}},
  };
  for (const auto& c : lengths)
    EXPECT_EQ(ExitDefaultForLength(c.rule, c.length, "5927"), c.byLength) << int(c.rule) << " " << c.length;

  // Only the one rule reads the value: 0 becomes "1", and any other value, even -1, is left alone.
  EXPECT_FALSE(ExitRuleReadsValue(TExitRule::erAccessCode));
  EXPECT_FALSE(ExitRuleReadsValue(TExitRule::erZeroWhenEmpty)) << "zero is a valid limit";
  EXPECT_TRUE(ExitRuleReadsValue(TExitRule::erOneWhenEmptyOrZero));
  EXPECT_EQ(ExitDefaultForValue(TExitRule::erOneWhenEmptyOrZero, 0), "1");
  for (int value : {1, 7, 99, 255, -1})
    EXPECT_EQ(ExitDefaultForValue(TExitRule::erOneWhenEmptyOrZero, value), std::nullopt) << value;
  EXPECT_EQ(ExitDefaultForValue(TExitRule::erZeroWhenEmpty, 0), std::nullopt);
}

// The mode swaps which of the two inputs' states gets the alarm colour.
TEST(MiniCaColours, SwapTheStandardPair) {
  EXPECT_EQ(MiniCaTextColours(false).switchedOn, clSyncAlarm);
  EXPECT_EQ(MiniCaTextColours(false).switchedOff, clSyncNormal);
  EXPECT_EQ(MiniCaTextColours(true).switchedOn, clSyncNormal);
  EXPECT_EQ(MiniCaTextColours(true).switchedOff, clSyncAlarm);
}

TEST(MarkedControls, TheFiveKindsAndTheirEvents) {
  std::map<TMarkKind, int> kinds;
  std::set<std::string> names;
  for (const TMarkedControl& row : MarkedControls) {
    ++kinds[row.kind];
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
  }
  int matrixBoxes = 0;
  // Each marked byte of the matrix adds one box per telephone, 160 boxes in all.
  for (std::size_t byte = 0; byte < kNotifyMatrixBytes; ++byte)
    if (MatrixByteMarked(byte)) matrixBoxes += kMatrixTelephones;
  EXPECT_EQ(kinds[TMarkKind::mkEdit] + kinds[TMarkKind::mkLimitDisplay], 67);
  EXPECT_EQ(kinds[TMarkKind::mkLimitDisplay], 13);
  EXPECT_EQ(kinds[TMarkKind::mkThresholdList], 4);
  EXPECT_EQ(matrixBoxes, 160);
  EXPECT_EQ(kinds[TMarkKind::mkReplyContentBox], 6);
  EXPECT_EQ(kinds[TMarkKind::mkOptionBox], 13);
  // The operator, access password and port controls carry no mark.
  for (const char* unmarked : {"Combo_operator", "Edit_haslo", "Combo_Port"}) EXPECT_FALSE(names.count(unmarked));

  EXPECT_EQ(MarkEventOf(TMarkKind::mkEdit), TMarkEvent::meChange);
  EXPECT_EQ(MarkEventOf(TMarkKind::mkLimitDisplay), TMarkEvent::meChange);
  EXPECT_EQ(MarkEventOf(TMarkKind::mkThresholdList), TMarkEvent::meChange);
  EXPECT_EQ(MarkEventOf(TMarkKind::mkMatrixBox), TMarkEvent::meClick);
  EXPECT_EQ(MarkEventOf(TMarkKind::mkReplyContentBox), TMarkEvent::meClick);
  EXPECT_EQ(MarkEventOf(TMarkKind::mkOptionBox), TMarkEvent::meEnter);
}

TEST(MarkedControls, MatrixBytesBySource) {
  // Source k has its SMS byte at 2k and its voice byte at 2k+1. Every SMS byte is marked, and
  // every voice byte is marked except those of T3 and W.
  for (std::size_t k = 0; k < kAlarmSources.size(); ++k) {
    const std::string source = kAlarmSources[k].namePart;
    EXPECT_TRUE(MatrixByteMarked(2 * k)) << source << " SMS";
    EXPECT_EQ(MatrixByteMarked(2 * k + 1), source != "T3" && source != "W") << source << " voice";
  }
  // The first byte past the matrix is never marked.
  EXPECT_FALSE(MatrixByteMarked(kNotifyMatrixBytes));
}

}  // namespace
}  // namespace alvo
