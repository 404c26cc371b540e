/*
 * Checks the frame codec against fixed byte strings, where a frame is the start byte, the command,
 * the payload length, the payload and a sum byte holding the low eight bits of the sum of every
 * byte before it. BuildFrame and TDeviceFrame::Make both refuse payloads longer than
 * kMaxSentPayload. The block command helpers turn configuration block positions into read and
 * write command numbers and back.
 */
#include "link/frame_codec.h"

#include <gtest/gtest.h>

namespace alvo {
namespace {

// Each expected wire string is start, command, length, payload and then the sum. For example, 0x54
// + 0xFD + 0x01 + 0x47 = 0x199, whose low byte 0x99 ends the status frame, and an empty payload
// gives a four-byte frame.
TEST(BuildFrame, WritesTheKnownFrames) {
  const struct {
    std::uint8_t start;
    std::uint8_t command;
    Bytes payload;
    Bytes wire;
  } cases[] = {
      {kHostStart, cmdStatus, "G", BytesOf({0x54, 0xFD, 0x01, 0x47, 0x99})},
      {kHostStart, cmdLogout, "W", BytesOf({0x54, 0x02, 0x01, 0x57, 0xAE})},
      {kHostStart, cmdRestart, "B", BytesOf({0x54, 0xFF, 0x01, 0x42, 0x96})},
      {kHostStart, cmdLogin, "", BytesOf({0x54, 0x01, 0x00, 0x55})},
      {kHostStart, cmdFirmwareEnd, "K", BytesOf({0x54, 0x66, 0x01, 0x4B, 0x06})},
      {kDeviceStart, cmdLogin, "T3", BytesOf({0x74, 0x01, 0x02, 0x54, 0x33, 0xFE})},
      {kDeviceStart, cmdLogout, "", BytesOf({0x74, 0x02, 0x00, 0x76})},
  };
  for (const auto& c : cases) {
    const auto wire = BuildFrame(c.start, c.command, c.payload);
    ASSERT_TRUE(wire.has_value()) << int(c.command);
    EXPECT_EQ(*wire, c.wire) << int(c.command);
  }
}

// 252 payload bytes plus four framing bytes make the 256-byte frame, with byte 2 holding the
// length and byte 255 the sum.
TEST(BuildFrame, TakesPayloadsUpTo252BytesAndRefusesLongerOnes) {
  const Bytes largest(kMaxSentPayload, '\xFF');
  const auto wire = BuildFrame(kHostStart, cmdSetPassword, largest);
  ASSERT_TRUE(wire.has_value());
  ASSERT_EQ(wire->size(), 256u);
  EXPECT_EQ(ByteAt(*wire, 2), 252);
  EXPECT_EQ(wire->substr(3, 252), largest);
  // 0x54 + 0x03 + 0xFC + 252 * 0xFF, low 8 bits.
  EXPECT_EQ(ByteAt(*wire, 255), (0x54 + 0x03 + 0xFC + 252 * 0xFF) & 0xFF);

  EXPECT_FALSE(BuildFrame(kHostStart, cmdSetPassword, Bytes(253, 'x')).has_value());
  EXPECT_FALSE(TDeviceFrame::Make(kHostStart, cmdSetPassword, Bytes(253, 'x')).has_value());
}

TEST(BuildFrame, CarriesZeroBytesAndAFirmwareBlock) {
  // One leading byte plus kFirmwareBlockBytes zeros gives length 0x81 (129) and 133 bytes on the
  // wire; the zeros add nothing, so only the header and the 7 make up the sum.
  Bytes block(1 + kFirmwareBlockBytes, '\0');
  block[0] = 7;
  const auto wire = BuildFrame(kHostStart, cmdFirmwareBlock, block);
  ASSERT_TRUE(wire.has_value());
  EXPECT_EQ(wire->size(), 133u);
  EXPECT_EQ(ByteAt(*wire, 2), 0x81);
  EXPECT_EQ(ByteAt(*wire, 132), (0x54 + 0x65 + 0x81 + 7) & 0xFF);
}

// Make fills Length and Sum from the payload, and WireBytes yields the same device login frame
// that BuildFrame wrote in the first test.
TEST(DeviceFrame, MakeFillsLengthAndSumAndWritesTheSameBytes) {
  const auto frame = TDeviceFrame::Make(kDeviceStart, cmdLogin, "T3");
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->Start, kDeviceStart);
  EXPECT_EQ(frame->Command, cmdLogin);
  EXPECT_EQ(frame->Length, 2);
  EXPECT_EQ(frame->Payload, "T3");
  EXPECT_EQ(frame->Sum, 0xFE);
  EXPECT_EQ(frame->WireBytes(), BytesOf({0x74, 0x01, 0x02, 0x54, 0x33, 0xFE}));
}

TEST(FrameSum, KeepsTheLowEightBits) {
  EXPECT_EQ(FrameSum(""), 0);
  // 0xFF + 0x01 = 0x100 keeps only its low byte, 0, and the empty input also sums to 0.
  EXPECT_EQ(FrameSum(BytesOf({0xFF, 0x01})), 0);
  EXPECT_EQ(FrameSum(BytesOf({0x54, 0xFD, 0x01, 0x47})), 0x99);
}

TEST(DeviceCommand, BlockCommandsFollowTheirPosition) {
  // Block k reads with command 2k + 2 and writes with 2k + 3, so block 1 gives 4 and 5, block 39
  // gives 80, and the last block gives 102 and 103.
  EXPECT_EQ(ReadBlockCommand(1), 4);
  EXPECT_EQ(WriteBlockCommand(1), 5);
  EXPECT_EQ(ReadBlockCommand(39), 80);
  EXPECT_EQ(ReadBlockCommand(kConfigBlockCount), 102);
  EXPECT_EQ(WriteBlockCommand(kConfigBlockCount), 103);
  for (int k = 1; k <= kConfigBlockCount; ++k) {
    EXPECT_EQ(BlockOfCommand(ReadBlockCommand(k)), k);
    EXPECT_EQ(BlockOfCommand(WriteBlockCommand(k)), k);
    EXPECT_TRUE(IsReadBlockCommand(ReadBlockCommand(k)));
    EXPECT_TRUE(IsWriteBlockCommand(WriteBlockCommand(k)));
  }
  // Commands below the first read command or past the last write command belong to no block, so
  // BlockOfCommand answers 0 and neither test accepts them.
  for (std::uint8_t c : {0, 1, 2, 3, 104, 105, 200, 253, 254, 255}) {
    EXPECT_EQ(BlockOfCommand(c), 0) << int(c);
    EXPECT_FALSE(IsReadBlockCommand(c) || IsWriteBlockCommand(c)) << int(c);
  }
}

}  // namespace
}  // namespace alvo
