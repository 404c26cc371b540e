/*
 * Tests how an upload's payload is cut into 128-byte boot blocks padded with 0xFF, how a block is
 * framed behind its number, how progress is reckoned against the whole file, and which file sizes
 * an upload accepts.
 */
#include "firmware/firmware_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace alvo {
namespace {

std::vector<std::uint8_t> Payload(std::size_t size) {
  std::vector<std::uint8_t> p(size);
  for (std::size_t i = 0; i < size; ++i) p[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return p;
}

// Every block of an upload, as the dialog sends them.
std::vector<TBootBlockFill> Blocks(const std::vector<std::uint8_t>& payload) {
  std::vector<TBootBlockFill> blocks;
  std::size_t position = 0;
  // Each FillBootBlock call starts at position and reports how many payload bytes it took and
  // whether its block is the last; the loop moves on by taken.
  for (;;) {
    blocks.push_back(FillBootBlock(payload.data(), payload.size(), position));
    position += blocks.back().taken;
    if (blocks.back().last) return blocks;
  }
}

TEST(FirmwareBlocks, PayloadSizesGiveTheirBlocksAndPadding) {
  const struct {
    std::size_t payload;
    std::size_t blocks;
    std::size_t lastTaken;
  } cases[] = {{1, 1, 1}, {127, 1, 127}, {128, 1, 128}, {129, 2, 1}, {1024, 8, 128}, {32768, 256, 128}};
  for (const auto& c : cases) {
    const auto payload = Payload(c.payload);
    const auto blocks = Blocks(payload);
    ASSERT_EQ(blocks.size(), c.blocks) << c.payload;
    EXPECT_EQ(blocks.back().taken, c.lastTaken) << c.payload;
    // The blocks carry the payload in order, then 0xFF to the block's end.
    std::vector<std::uint8_t> sent;
    for (const auto& b : blocks) sent.insert(sent.end(), b.bytes.begin(), b.bytes.end());
    ASSERT_EQ(sent.size(), c.blocks * kBootBlockBytes);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), sent.begin())) << c.payload;
    EXPECT_TRUE(std::all_of(sent.begin() + static_cast<std::ptrdiff_t>(c.payload), sent.end(),
                            [](std::uint8_t b) { return b == 0xFF; }))
        << c.payload;
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) EXPECT_FALSE(blocks[i].last);
  }
}

TEST(FirmwareBlocks, FramePayloadIsTheNumberThenTheBlock) {
  TBootBlock block{};
  block.fill(0x5A);
  const Bytes p = BootBlockFramePayload(255, block);
  ASSERT_EQ(p.size(), 129u);
  EXPECT_EQ(ByteAt(p, 0), 255);
  EXPECT_EQ(p.substr(1), Bytes(128, '\x5A'));
}

TEST(FirmwareBlocks, ProgressCountsAgainstTheWholeFile) {
  // A 1,028-byte file: 8 blocks.
  std::vector<int> shown;
  for (std::size_t sent = 128; sent <= 1024; sent += 128) shown.push_back(BootProgress(sent, 1028));
  // Progress truncates against 1028 bytes: 128 gives 12.45, shown as 12, and 1024 gives 99.6,
  // shown as 99, never 100.
  EXPECT_EQ(shown, (std::vector<int>{12, 24, 37, 49, 62, 74, 87, 99}));
  EXPECT_EQ(BootProgress(1, 5), 20);
  EXPECT_EQ(BootProgress(128, 132), 96);
}

TEST(FirmwareFile, SizesThatCanBeUploaded) {
  const struct {
    std::uint64_t size;
    bool fits;
  } cases[] = {{0, false}, {4, false}, {5, true}, {132, true}, {32772, true}, {32773, false}, {65536, false},
               {(1ull << 32) + 5, false}};
  for (const auto& c : cases) EXPECT_EQ(FirmwareFileSizeFits(c.size), c.fits) << c.size;
  EXPECT_EQ(FirmwarePayloadSize(32772), 32768u);
}

}  // namespace
}  // namespace alvo
