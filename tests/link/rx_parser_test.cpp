/*
 * Drives RxParser, which collects received bytes and hands complete device replies to a handler.
 * It first runs a table of deliveries and then cases whose handlers throw, re-enter the parser or
 * find the buffer cleared. Each delivery is one Append followed by one ParseRxBuffer, after which
 * the test checks what was dispatched, what stays in RxBuffer and the FrameStarted, FrameStart and
 * FrameEnd state. Only frames opening with the device start byte, with a length of at most 100 and
 * a matching sum, are dispatched, and bytes following a reply in the same buffer go with it.
 */
#include "link/rx_parser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <vector>

#include "link/frame_codec.h"

namespace alvo {
namespace {

// One handler call as recorded by the tests; default equality lets a whole list of dispatches be
// compared in one expectation.
struct Dispatch {
  int command;
  Bytes payload;
  bool operator==(const Dispatch&) const = default;
};

// Lets gtest print a failing Dispatch with its payload shown as bytes.
void PrintTo(const Dispatch& d, std::ostream* os) {
  *os << "{" << d.command << ", " << ::testing::PrintToString(d.payload) << "}";
}

// A well-formed device reply; every payload passed here stays within the 252-byte limit, so
// BuildFrame has a value to dereference.
Bytes Reply(std::uint8_t command, const Bytes& payload) { return *BuildFrame(kDeviceStart, command, payload); }

// Raises the sum byte by one so the frame fails only its sum check.
Bytes WithWrongSum(Bytes frame) {
  frame.back() = static_cast<char>(frame.back() + 1);
  return frame;
}

// Splits the input into one-byte deliveries so each parser state is reached across separate
// ParseRxBuffer calls.
std::vector<Bytes> OneBytePerDelivery(const Bytes& bytes) {
  std::vector<Bytes> deliveries;
  for (char c : bytes) deliveries.emplace_back(1, c);
  return deliveries;
}

// Turns each argument into its own Bytes delivery, so Bytes and string pieces can be mixed in one
// call.
template <typename... Parts>
std::vector<Bytes> Deliveries(Parts... parts) {
  return {Bytes(parts)...};
}

// Bytes without any "t".
Bytes Garbage(std::size_t n) {
  Bytes g;
  // The eight-byte pattern repeats, so the same n always gives the same bytes.
  for (std::size_t i = 0; i < n; ++i) g.push_back(static_cast<char>("\x00\x55XYZ\xFFq\x80"[i % 8]));
  return g;
}

const Bytes kLoginReply = BytesOf({0x74, 0x01, 0x02, 0x54, 0x33, 0xFE});
const Bytes kLogoutReply = BytesOf({0x74, 0x02, 0x00, 0x76});
// 100 is the largest reply length the parser accepts, and 101 is one past it.
const Bytes kHundred(100, 'a');
const Bytes kHundredOne(101, 'a');
// The length is given so all five bytes are taken; the payload holds start bytes that must not
// open new frames.
const Bytes kPayloadWithStarts = Bytes("t\x01\x02tt", 5);

// frameStartAfter is the one-based position of the start byte, and frameEndAfter is that of the
// sum byte, FrameStart + length + 3, or 0 before the length byte arrives. For example, Garbage(7)
// and then a login reply give 8 and 8 + 2 + 3 = 13.
struct ParserCase {
  const char* name;
  std::vector<Bytes> deliveries;  // each one Append followed by one ParseRxBuffer
  std::vector<Dispatch> dispatched;
  Bytes bufferAfter;
  bool startedAfter = false;
  std::size_t frameStartAfter = 0;  // looked at while a reply is being assembled
  std::size_t frameEndAfter = 0;
};

void PrintTo(const ParserCase& c, std::ostream* os) { *os << c.name; }

const ParserCase kCases[] = {
    {"ProgramRequestsAreNoReplies",
     Deliveries(BytesOf({0x54, 0xFD, 0x01, 0x47, 0x99}), BytesOf({0x54, 0x02, 0x01, 0x57, 0xAE}),
                BytesOf({0x54, 0xFF, 0x01, 0x42, 0x96}), BytesOf({0x54, 0x01, 0x00, 0x55})),
     {},
     ""},
    {"LoginReply", {kLoginReply}, {{1, "T3"}}, ""},
    {"EmptyPayload", {kLogoutReply}, {{2, ""}}, ""},
    {"LoginReplyOneBytePerDelivery", OneBytePerDelivery(kLoginReply), {{1, "T3"}}, ""},
    {"EmptyPayloadOneBytePerDelivery", OneBytePerDelivery(kLogoutReply), {{2, ""}}, ""},
    {"LoginReplyInTwoHalves", Deliveries(kLoginReply.substr(0, 3), kLoginReply.substr(3)), {{1, "T3"}}, ""},
    {"WaitsForTheLengthByte", {kLoginReply.substr(0, 2)}, {}, kLoginReply.substr(0, 2), true, 1, 0},
    {"WaitsForTheSumByte", {kLoginReply.substr(0, 5)}, {}, kLoginReply.substr(0, 5), true, 1, 6},
    {"EmptyDelivery", {""}, {}, ""},
    {"GarbageWithoutStartIsDropped", {Garbage(40)}, {}, ""},
    {"GarbageWithoutStartThenReply", Deliveries(Garbage(40), kLoginReply), {{1, "T3"}}, ""},
    {"GarbageBeforeStartIsSkipped", {Garbage(7) + kLoginReply}, {{1, "T3"}}, ""},
    {"GarbageBeforeStartStaysUntilTheReplyIsDone",
     {Garbage(7) + kLoginReply.substr(0, 4)},
     {},
     Garbage(7) + kLoginReply.substr(0, 4),
     true,
     8,
     13},
    {"GarbageAndReplyOneBytePerDelivery", OneBytePerDelivery(Garbage(9) + kLoginReply), {{1, "T3"}}, ""},
    {"LengthHundredIsAccepted", {Reply(7, kHundred)}, {{7, kHundred}}, ""},
    {"LengthHundredOneBytePerDelivery", OneBytePerDelivery(Reply(7, kHundred)), {{7, kHundred}}, ""},
    {"LengthHundredOneIsDropped", {Reply(7, kHundredOne)}, {}, ""},
    {"LengthHundredOneDroppedAtItsLengthByte", {Reply(7, kHundredOne).substr(0, 3)}, {}, ""},
    {"LengthHundredOneOneBytePerDelivery", OneBytePerDelivery(Reply(7, kHundredOne)), {}, ""},
    {"WrongSumIsDropped", {WithWrongSum(kLoginReply)}, {}, ""},
    {"WrongSumOneBytePerDelivery", OneBytePerDelivery(WithWrongSum(kLoginReply)), {}, ""},
    {"ReplyAfterAWrongSumIsTaken", Deliveries(WithWrongSum(kLoginReply), kLogoutReply), {{2, ""}}, ""},
    {"SecondFrameInTheSameDeliveryIsLost", {kLoginReply + kLogoutReply}, {{1, "T3"}}, ""},
    {"BytesAfterAReplyAreLost", {kLoginReply + "t\x05"}, {{1, "T3"}}, ""},
    {"FramesInSeparateDeliveriesAreBothTaken", Deliveries(kLoginReply, kLogoutReply), {{1, "T3"}, {2, ""}}, ""},
    {"StartBytesInsideAPayload", {Reply(30, kPayloadWithStarts)}, {{30, kPayloadWithStarts}}, ""},
    {"StartBytesInsideAPayloadOneBytePerDelivery",
     OneBytePerDelivery(Reply(30, kPayloadWithStarts)),
     {{30, kPayloadWithStarts}},
     ""},
    // A stray start byte takes the real reply as its continuation; the sum fails.
    {"StrayStartSwallowsTheNextReply", Deliveries(Bytes("t\x01\x03", 3), kLoginReply), {}, ""},
    {"ReplyStartingBeyondByte255", {Garbage(299) + kLoginReply}, {{1, "T3"}}, ""},
    {"ReplyCrossingByte255", {Garbage(250) + Reply(9, kHundred)}, {{9, kHundred}}, ""},
    {"ReplyCrossingByte255OverTwoDeliveries",
     Deliveries(Garbage(250) + Reply(9, kHundred).substr(0, 50), Reply(9, kHundred).substr(50)),
     {{9, kHundred}},
     ""},
    {"WrongSumBeyondByte255", {Garbage(260) + WithWrongSum(kLoginReply)}, {}, ""},
    {"PartialReplyBeyondByte255",
     {Garbage(300) + kLoginReply.substr(0, 5)},
     {},
     Garbage(300) + kLoginReply.substr(0, 5),
     true,
     301,
     306},
};

class ParserTable : public ::testing::TestWithParam<ParserCase> {};

// A fresh parser per case, with dispatches collected in order across all of its deliveries.
TEST_P(ParserTable, DispatchesAndKeeps) {
  const ParserCase& c = GetParam();
  RxParser parser;
  std::vector<Dispatch> dispatched;
  for (const Bytes& delivery : c.deliveries) {
    parser.Append(delivery);
    parser.ParseRxBuffer([&](std::uint8_t command, const Bytes& payload) {
      dispatched.push_back({command, payload});
    });
  }
  EXPECT_EQ(dispatched, c.dispatched);
  EXPECT_EQ(parser.RxBuffer, c.bufferAfter);
  EXPECT_EQ(parser.FrameStarted, c.startedAfter);
  // Positions are compared only while a frame is still open.
  if (c.startedAfter) {
    EXPECT_EQ(parser.FrameStart, c.frameStartAfter);
    EXPECT_EQ(parser.FrameEnd, c.frameEndAfter);
  }
}

// Names each instance after its case.
INSTANTIATE_TEST_SUITE_P(RxParser, ParserTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The handler throws on the first of two replies in one delivery. The buffer and frame state must
// already be reset when it runs, so the second reply is gone and a repeated parse finds nothing to
// dispatch.
TEST(RxParser, ThrowingHandlerStillEmptiesTheBufferAndNeverDispatchesTwice) {
  RxParser parser;
  int calls = 0;
  const auto throwing = [&](std::uint8_t, const Bytes&) {
    ++calls;
    throw std::runtime_error("handler failed");
  };
  parser.Append(kLoginReply + kLogoutReply);
  EXPECT_THROW(parser.ParseRxBuffer(throwing), std::runtime_error);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(parser.RxBuffer.empty());
  EXPECT_FALSE(parser.FrameStarted);
  EXPECT_EQ(parser.FrameStart, 0u);

  EXPECT_NO_THROW(parser.ParseRxBuffer(throwing));
  EXPECT_EQ(calls, 1);

  // After the failure, the parser still accepts and dispatches a fresh reply.
  std::vector<Dispatch> dispatched;
  parser.Append(kLogoutReply);
  parser.ParseRxBuffer([&](std::uint8_t command, const Bytes& payload) { dispatched.push_back({command, payload}); });
  EXPECT_EQ(dispatched, (std::vector<Dispatch>{{2, ""}}));
}

TEST(RxParser, AHandlerMayReceiveTheNextReplyWhileTheFirstIsDispatched) {
  // As when the dispatcher's pump runs an exchange of its own: its reply is
  // received and parsed inside the handler of the one before.
  RxParser parser;
  // The three garbage bytes after the reply share its delivery and are discarded with it before
  // the handler runs.
  parser.Append(Reply(7, kHundred) + Garbage(3));
  std::vector<Dispatch> dispatched;
  parser.ParseRxBuffer([&](std::uint8_t command, const Bytes& payload) {
    dispatched.push_back({command, payload});
    EXPECT_TRUE(parser.RxBuffer.empty()) << "what followed the reply went with it";
    // Enough to move the buffer's storage, then a reply byte by byte.
    for (int i = 0; i < 64; ++i) parser.Append(Garbage(1000));
    // Garbage alone opens no frame, so this inner parse must dispatch nothing.
    parser.ParseRxBuffer([&](std::uint8_t, const Bytes&) { ADD_FAILURE() << "garbage dispatched"; });
    // The logout reply, parsed byte by byte inside the outer handler, is dispatched second, after
    // the outer call was recorded.
    for (char c : kLogoutReply) {
      parser.Append(Bytes(1, c));
      parser.ParseRxBuffer([&](std::uint8_t inner, const Bytes& p) { dispatched.push_back({inner, p}); });
    }
    // Checked after the buffer has grown and been parsed again, so the values given to the outer
    // handler must not change underneath it.
    EXPECT_EQ(command, 7);
    EXPECT_EQ(payload, kHundred);
  });
  EXPECT_EQ(dispatched, (std::vector<Dispatch>{{7, kHundred}, {2, ""}}));
  EXPECT_TRUE(parser.RxBuffer.empty());
  EXPECT_FALSE(parser.FrameStarted);
}

// A frame is left open at FrameStart 21 while RxBuffer is cleared from outside; the next parse
// must not rely on that stale position and still finds the logout reply.
TEST(RxParser, RecoversWhenTheBufferIsEmptiedBehindItsBack) {
  RxParser parser;
  parser.Append(Garbage(20) + kLoginReply.substr(0, 4));
  // No reply completes here, so the null handler is never called.
  parser.ParseRxBuffer(nullptr);
  ASSERT_TRUE(parser.FrameStarted);
  parser.RxBuffer.clear();
  std::vector<Dispatch> dispatched;
  parser.Append(kLogoutReply);
  parser.ParseRxBuffer([&](std::uint8_t command, const Bytes& payload) { dispatched.push_back({command, payload}); });
  EXPECT_EQ(dispatched, (std::vector<Dispatch>{{2, ""}}));
}

}  // namespace
}  // namespace alvo
