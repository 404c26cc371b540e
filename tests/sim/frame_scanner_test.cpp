/*
 * Checks the host frame scanner, which takes request frames out of a byte stream fed in timed
 * chunks, skips junk, counts frames with a bad sum and keeps only the bytes an unfinished frame
 * still needs. A table of cases, each giving chunks with their millisecond offsets, the frames
 * expected and the broken count, runs through one parameterised test. A separate test checks what
 * the scanner keeps pending.
 */
#include "sim/frame_scanner.h"

#include <gtest/gtest.h>

#include "sim_test_support.h"

namespace alvo::sim {
namespace {

using test::Request;

// Only the command and payload are compared; the start byte and length are checked apart from the
// table.
struct Found {
  int command;
  Bytes payload;
  bool operator==(const Found&) const = default;
};

struct ScanCase {
  const char* name;
  // Each chunk is fed at its offset in milliseconds from the scanner's zero time.
  std::vector<std::pair<int, Bytes>> chunks;  // (ms, bytes)
  std::vector<Found> frames;
  std::size_t broken;
};

const Bytes kLogin = Request(cmdLogin, "5927");
const Bytes kStatus = Request(cmdStatus, "G");
const Bytes kBlock = Request(cmdFirmwareBlock, Bytes(129, 'T'));  // full of start bytes
const Bytes kLongest = Request(cmdSetPassword, Bytes(252, 'p'));

// Bumping the last byte, the sum, makes the frame fail its check while leaving its length intact.
Bytes Broken(Bytes frame) {
  frame.back() = static_cast<char>(frame.back() + 1);
  return frame;
}

// ReplyFramesAreNotTaken uses a device start byte, so the frame is neither found nor counted as
// broken.
const ScanCase kCases[] = {
    {"OneFrame", {{0, kLogin}}, {{1, "5927"}}, 0},
    {"SeveralFramesInOneRead", {{0, kLogin + kStatus + kLogin}}, {{1, "5927"}, {253, "G"}, {1, "5927"}}, 0},
    {"FrameInPieces", {{0, kLogin.substr(0, 2)}, {1, kLogin.substr(2, 3)}, {2, kLogin.substr(5)}}, {{1, "5927"}}, 0},
    {"JunkBeforeAndBetween", {{0, "xx" + kLogin + "\x01\x02" + kStatus}}, {{1, "5927"}, {253, "G"}}, 0},
    {"FirmwareBlockFullOfStartBytes", {{0, kBlock}}, {{101, Bytes(129, 'T')}}, 0},
    {"LongestPayload", {{0, kLongest}}, {{3, Bytes(252, 'p')}}, 0},
    {"BadSumThenGoodFrame", {{0, Broken(kLogin) + kStatus}}, {{253, "G"}}, 1},
    // The broken frame's payload holds a whole frame: found once its start byte is given up.
    {"FrameHiddenInABrokenOne",
     {{0, Broken(Request(30, kStatus))}},
     {{253, "G"}},
     1},
    {"ReplyFramesAreNotTaken", {{0, *BuildFrame(kDeviceStart, cmdLogin, "N3")}}, {}, 0},
    // A stray start byte whose "frame" never completes is dropped after a quiet spell.
    {"StrayStartTimesOut", {{0, "T\x05"}, {500, kLogin}}, {{1, "5927"}}, 1},
    {"StrayStartWithinTheTimeSwallows", {{0, "T\x30"}, {50, kLogin}}, {}, 0},
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ScannerTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerTable, Finds) {
  const ScanCase& c = GetParam();
  THostFrameScanner scanner;
  std::vector<Found> found;
  for (const auto& [ms, bytes] : c.chunks) {
    // Every frame found must have the host start byte and a length equal to its payload size.
    for (const TDeviceFrame& f : scanner.Feed(bytes, TimePoint{} + Millis(ms))) {
      EXPECT_EQ(f.Start, kHostStart);
      EXPECT_EQ(f.Length, f.Payload.size());
      found.push_back({f.Command, f.Payload});
    }
  }
  EXPECT_EQ(found, c.frames);
  EXPECT_EQ(scanner.BrokenFrames(), c.broken);
}

INSTANTIATE_TEST_SUITE_P(HostFrameScanner, ScannerTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostFrameScanner, KeepsOnlyWhatAFrameStillNeeds) {
  THostFrameScanner scanner;
  // The noise is dropped and only the four bytes of the unfinished log-in are kept.
  scanner.Feed("noise" + kLogin.substr(0, 4), TimePoint{});
  EXPECT_EQ(scanner.Pending(), kLogin.substr(0, 4));
  // After a second with no frame started, the partial log-in is given up too.
  scanner.Feed("only noise", TimePoint{} + Millis(1000));
  EXPECT_TRUE(scanner.Pending().empty());
}

}  // namespace
}  // namespace alvo::sim
