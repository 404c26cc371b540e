/*
 * Checks the notification matrix: 22 bytes in which each alarm source owns two neighbouring bytes,
 * marked T and S in box names, and each bit of a byte ticks one of eight telephones.
 * DecodeNotifyMatrix fills a TNotifyTicks grid indexed by byte and telephone, and
 * EncodeNotifyMatrix packs the grid back. TickedName turns a grid into box names so a single set
 * bit can be traced to its box.
 */
#include "config/notify_matrix.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace alvo {
namespace {

// A refused decode fails the current test through EXPECT_TRUE, but the grid is still returned.
TNotifyTicks Decoded(const Bytes& data) {
  TNotifyTicks ticks{};
  EXPECT_TRUE(DecodeNotifyMatrix(data, ticks));
  return ticks;
}

// byte/2 picks the source, even bytes give T and odd bytes S, and telephone n is ticks[byte][n-1].
// For example, byte 5 is source 2 with S, so its bit 0x20 reads BoxIN3S3.
std::string TickedName(const TNotifyTicks& ticks) {
  std::string names;
  for (std::size_t byte = 0; byte < kNotifyMatrixBytes; ++byte)
    for (int n = 1; n <= kMatrixTelephones; ++n)
      if (ticks[byte][static_cast<std::size_t>(n - 1)])
        names += std::string(names.empty() ? "" : " ") + "Box" + kAlarmSources[byte / 2].namePart +
                 (byte % 2 ? "S" : "T") + std::to_string(n);
  return names;
}

TEST(NotifyMatrix, OneBitTicksTheBoxOfItsName) {
  const struct {
    std::size_t byte;
    int value;
    const char* box;
  } cases[] = {
      {0, 0x80, "BoxIN1T1"}, {0, 0x01, "BoxIN1T8"}, {1, 0x80, "BoxIN1S1"}, {1, 0x01, "BoxIN1S8"},
      {10, 0x80, "BoxT1T1"}, {14, 0x80, "BoxACT1"}, {17, 0x01, "BoxDCS8"}, {18, 0x80, "BoxT3T1"},
      {20, 0x80, "BoxWT1"},  {21, 0x01, "BoxWS8"},  {5, 0x20, "BoxIN3S3"},
  };
  // Bit 0x80 ticks telephone 1 and bit 0x01 ticks telephone 8, so the high bit comes first.
  for (const auto& c : cases) {
    Bytes data(kNotifyMatrixBytes, '\0');
    data[c.byte] = static_cast<char>(c.value);
    EXPECT_EQ(TickedName(Decoded(data)), c.box) << "byte " << c.byte;
  }
}

TEST(NotifyMatrix, EveryBitBelongsToExactlyOneBox) {
  std::set<std::string> names;
  for (std::size_t byte = 0; byte < kNotifyMatrixBytes; ++byte)
    for (int bit = 0; bit < 8; ++bit) {
      Bytes data(kNotifyMatrixBytes, '\0');
      data[byte] = static_cast<char>(1 << bit);
      const std::string name = TickedName(Decoded(data));
      EXPECT_EQ(name.find(' '), std::string::npos) << name;
      names.insert(name);
    }
  // 22 bytes times 8 bits give 176 names, each a single box and all distinct.
  EXPECT_EQ(names.size(), 176u);
}

TEST(NotifyMatrix, DecodeThenEncodeGivesTheSameBytes) {
  // The fixed seed gives the same random blocks on every run.
  std::mt19937 rng(52);
  for (int round = 0; round < 500; ++round) {
    Bytes data(kNotifyMatrixBytes, '\0');
    for (char& c : data) c = static_cast<char>(rng() & 0xFF);
    EXPECT_EQ(EncodeNotifyMatrix(Decoded(data)), data);
  }
  EXPECT_EQ(EncodeNotifyMatrix(TNotifyTicks{}), Bytes(kNotifyMatrixBytes, '\0'));
}

TEST(NotifyMatrix, UsesTheFirst22BytesAndRefusesFewer) {
  Bytes longer(30, '\xFF');
  // The first 22 bytes are zero and the rest are 0xFF, so any read past them would tick a box.
  longer.replace(0, kNotifyMatrixBytes, kNotifyMatrixBytes, '\0');
  EXPECT_EQ(EncodeNotifyMatrix(Decoded(longer)), Bytes(kNotifyMatrixBytes, '\0'));

  TNotifyTicks ticks{};
  ticks[3][4] = true;
  const TNotifyTicks before = ticks;
  EXPECT_FALSE(DecodeNotifyMatrix(Bytes(21, '\xFF'), ticks));
  EXPECT_FALSE(DecodeNotifyMatrix(Bytes(), ticks));
  EXPECT_EQ(ticks, before);
}

TEST(NotifyMatrix, TabRowsPutTheReadingsAboveTheSupplies) {
  std::set<int> rows;
  for (const TAlarmSource& s : kAlarmSources) rows.insert(s.tabRow);
  EXPECT_EQ(rows.size(), kAlarmSources.size());
  // Table index and tab row differ: T3 and humidity are entries 9 and 10 but rows 8 and 9, which
  // puts them above the two supplies.
  EXPECT_EQ(kAlarmSources[9].tabRow, 8);   // T3
  EXPECT_EQ(kAlarmSources[10].tabRow, 9);  // humidity
  EXPECT_EQ(kAlarmSources[7].tabRow, 10);  // external supply
  EXPECT_EQ(kAlarmSources[8].tabRow, 11);  // DC supply
}

}  // namespace
}  // namespace alvo
