/*
 * Checks the 14-byte options block. Byte 0 holds output modes, bytes 1 to 6 and 8 hold seven
 * numbers, byte 7 holds option flags, bytes 9 to 12 hold four threshold list indexes and byte 13
 * holds status-reply flags. DecodeOptionsBlock fills a TOptionsValues whose tick arrays line up
 * with the kOutputModeBits, kOptionFlagBits and kStatusReplyBits tables, and EncodeOptionsBlock
 * writes the values back. Hex prints blocks so a failure shows every byte.
 */
#include "config/options_block.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace alvo {
namespace {

// Writes the upper nibble, then the lower one, with a space between bytes, so 24 prints as 18.
std::string Hex(const Bytes& b) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (i) out += ' ';
    out += digits[ByteAt(b, i) >> 4];
    out += digits[ByteAt(b, i) & 15];
  }
  return out;
}

// The window as it opens: every box clear, limits "0", times "5", test period
// "24", no list item chosen.
TOptionsValues StartUp() {
  TOptionsValues v;
  v.numbers = {0, 0, 5, 5, 5, 5, 24};
  v.thresholds.fill(kNoItem);
  return v;
}

TEST(OptionsBlock, ExamplesEncodeAsDocumented) {
  // The numbers sit at offsets 1 to 6 and 8, around the flags byte at 7. The test period 24 shows
  // as 18, and each list with no choice shows as FF.
  EXPECT_EQ(Hex(EncodeOptionsBlock(StartUp())), "00 00 00 05 05 05 05 00 18 FF FF FF FF 00");

  TOptionsValues all;
  all.outputModes.fill(true);
  all.options.fill(true);
  all.statusReply.fill(true);
  all.numbers = {10, 5, 5, 5, 5, 5, 24};
  all.thresholds = {otNone, otT1Min, otT2Max, otHumidityMax};
  // All flags give 1F and all status replies give 3F, so only five and six bits are used. The list
  // items 0, 1, 4 and 8 appear unchanged.
  EXPECT_EQ(Hex(EncodeOptionsBlock(all)), "FF 0A 05 05 05 05 05 1F 18 00 01 04 08 3F");
}

TEST(OptionsBlock, EachBoxHasItsOwnBit) {
  const struct {
    std::size_t offset;
    int value;
    const char* box;
  } cases[] = {
      {0, 0x80, "BoxOut1NC"},  {0, 0x10, "BoxOut4NC"},    {0, 0x08, "BoxOut1Mono"}, {0, 0x01, "BoxOut4Mono"},
      {7, 0x01, "BoxPotw"},    {7, 0x02, "BoxAutoTest"},  {7, 0x04, "BoxWyslijStan"}, {7, 0x08, "BoxCA"},
      {7, 0x10, "BoxOut1sygn"}, {13, 0x01, "T1send"},     {13, 0x04, "ACsend"},     {13, 0x08, "DCsend"},
      {13, 0x10, "T3send"},    {13, 0x20, "Wilgsend"},
  };
  for (const auto& c : cases) {
    Bytes block(kOptionsBlockSize, '\0');
    // One set bit in an otherwise zero block must tick exactly one box across the three tables and
    // encode back to the same block.
    block[c.offset] = static_cast<char>(c.value);
    TOptionsValues v;
    ASSERT_TRUE(DecodeOptionsBlock(block, v));
    int ticked = 0;
    std::string name;
    const auto count = [&](const auto& table, const auto& ticks) {
      for (std::size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i]) ++ticked, name = table[i].box;
    };
    count(kOutputModeBits, v.outputModes);
    count(kOptionFlagBits, v.options);
    count(kStatusReplyBits, v.statusReply);
    EXPECT_EQ(ticked, 1) << c.box;
    EXPECT_EQ(name, c.box);
    EXPECT_EQ(EncodeOptionsBlock(v), block) << c.box;
  }
}

TEST(OptionsBlock, OutputModes0x81TickNormallyClosedOut1AndMonostableOut4) {
  // The high nibble holds the normally-closed bits for Out1 to Out4 and the low nibble the
  // monostable bits, so 0x80 is Out1 NC and 0x01 is Out4 Mono.
  const auto ticks = DecodeOutputModes(0x81);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const std::string box = kOutputModeBits[i].box;
    EXPECT_EQ(ticks[i], box == "BoxOut1NC" || box == "BoxOut4Mono") << box;
  }
  EXPECT_EQ(EncodeOutputModes(ticks), 0x81);
}

TEST(OptionsBlock, NumbersTravelAsTheirLowByte) {
  const struct {
    int value;
    int byte;
  } cases[] = {{0, 0}, {5, 5}, {99, 99}, {255, 255}, {256, 0}, {300, 44}, {-1, 255}, {65536 + 7, 7}};
  for (const auto& c : cases) {
    TOptionsValues v = StartUp();
    v.numbers.fill(c.value);
    const Bytes block = EncodeOptionsBlock(v);
    for (const TOptionField& field : kOptionNumbers) EXPECT_EQ(ByteAt(block, field.offset), c.byte) << c.value;
  }
}

TEST(OptionsBlock, ListIndexesOutsideTheItemsChooseNone) {
  for (int b = 0; b < 256; ++b) {
    Bytes block(kOptionsBlockSize, '\0');
    for (const TOptionField& field : kThresholdLists) block[field.offset] = static_cast<char>(b);
    TOptionsValues v;
    ASSERT_TRUE(DecodeOptionsBlock(block, v));
    // Indexes 0 to 8 are items, with otHumidityMax last. Any value from 9 up decodes to kNoItem
    // and is written back as 255.
    for (int index : v.thresholds) EXPECT_EQ(index, b <= otHumidityMax ? b : kNoItem) << b;
    const Bytes back = EncodeOptionsBlock(v);
    for (const TOptionField& field : kThresholdLists) EXPECT_EQ(ByteAt(back, field.offset), b <= 8 ? b : 255) << b;
  }
}

TEST(OptionsBlock, UnusedBitsAreNotReadAndWrittenAsZero) {
  Bytes block(kOptionsBlockSize, '\0');
  // Bits 5 to 7 of the flags byte and bits 6 to 7 of the status byte belong to no box.
  block[kOptionFlagsOffset] = static_cast<char>(0xE0);
  block[kStatusReplyOffset] = static_cast<char>(0xC0);
  TOptionsValues v;
  ASSERT_TRUE(DecodeOptionsBlock(block, v));
  EXPECT_EQ(v, TOptionsValues{}) << "no box ticked";
  EXPECT_EQ(EncodeOptionsBlock(v), Bytes(kOptionsBlockSize, '\0'));
}

TEST(OptionsBlock, AShortPayloadIsNoBlockAndALongOneIsReadFromItsStart) {
  TOptionsValues v = StartUp();
  v.numbers[0] = 42;
  const TOptionsValues before = v;
  for (std::size_t size = 0; size < kOptionsBlockSize; ++size) {
    EXPECT_FALSE(DecodeOptionsBlock(Bytes(size, '\x7F'), v)) << size;
    EXPECT_EQ(v, before) << size;
  }
  const Bytes block = EncodeOptionsBlock(StartUp());
  // 86 trailing 0xFF bytes must not reach any field.
  ASSERT_TRUE(DecodeOptionsBlock(block + Bytes(86, '\xFF'), v));
  EXPECT_EQ(v, StartUp());
}

// Any 14 bytes come back as read, except what a read ignores: the unused
// flag bits and list indexes outside the items (written back as no choice).
TEST(OptionsBlock, DecodeThenEncodeGivesTheBytesAsRead) {
  std::mt19937 rng(54);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 2000; ++round) {
    Bytes block(kOptionsBlockSize, '\0');
    for (char& c : block) c = static_cast<char>(byte(rng));
    Bytes expected = block;
    // The expected block applies the same losses a read makes: unused bits are cleared and list
    // indexes above 8 become FF.
    expected[kOptionFlagsOffset] = static_cast<char>(ByteAt(block, kOptionFlagsOffset) & 0x1F);
    expected[kStatusReplyOffset] = static_cast<char>(ByteAt(block, kStatusReplyOffset) & 0x3F);
    for (const TOptionField& field : kThresholdLists)
      if (ByteAt(block, field.offset) > 8) expected[field.offset] = '\xFF';
    TOptionsValues v;
    ASSERT_TRUE(DecodeOptionsBlock(block, v));
    ASSERT_EQ(Hex(EncodeOptionsBlock(v)), Hex(expected)) << Hex(block);
    TOptionsValues again;
    // Decoding the re-encoded block gives the same values, so the losses happen only on the first
    // pass.
    ASSERT_TRUE(DecodeOptionsBlock(EncodeOptionsBlock(v), again));
    ASSERT_EQ(again, v);
  }
}

}  // namespace
}  // namespace alvo
