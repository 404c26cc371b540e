#include "sim/transmitter.h"

#include <gtest/gtest.h>

#include "link/frame_codec.h"
#include "sim_test_support.h"

namespace alvo::sim {
namespace {

using test::Drain;
using test::JoinedBytes;

constexpr TimePoint kNow{std::chrono::hours(2)};

const TSimWrite kReply{TSimWrite::wkReply, *BuildFrame(kDeviceStart, cmdStatus, Bytes(18, 'x'))};
const TSimWrite kAck{TSimWrite::wkBootAck, "!"};

template <typename Change>
TLineOptions Line(Change change) {
  TLineOptions o;
  change(o);
  return o;
}


TEST(Transmitter, InstantReplyIsOneWriteAtOnce) {
  TTransmitter t(Line([](auto& o) { o.paced = false; }));
  t.Queue({kReply}, kNow);
  ASSERT_EQ(t.NextDue(), kNow);
  const auto segments = t.TakeDue(kNow);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].bytes, kReply.bytes);
  EXPECT_TRUE(t.Empty());
}

TEST(Transmitter, PacedReplyGoesAtTheLineRate) {
  TTransmitter t;  // paced by default
  t.Queue({kReply}, kNow);
  const auto segments = Drain(t);
  ASSERT_EQ(segments.size(), kReply.bytes.size());
  EXPECT_EQ(JoinedBytes(segments), kReply.bytes);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i].bytes.size(), 1u);
    EXPECT_EQ(segments[i].due,
              kNow + (i + 1) * std::chrono::duration_cast<Clock::duration>(TTransmitter::kByteTime));
  }
  // 22 bytes take about 46 ms at 4800 baud.
  const double lastMs = std::chrono::duration<double, std::milli>(segments.back().due - kNow).count();
  EXPECT_NEAR(lastMs, 22 * 2.083, 0.1);
}

TEST(Transmitter, AGluedAcknowledgementIsOneWriteEvenWhenPaced) {
  TTransmitter t;
  t.Queue({{TSimWrite::wkGluedAck, "!."}}, kNow);
  const auto segments = Drain(t);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].bytes, "!.");
}

TEST(Transmitter, APacedLineCarriesTheProgramsBytesAtTheLineRateToo) {
  const auto byte = std::chrono::duration_cast<Clock::duration>(TTransmitter::kByteTime);
  TTransmitter paced;
  EXPECT_EQ(paced.Arrival(5, kNow), kNow + 5 * byte);
  // Written before the line was free: they queue behind the first ones.
  EXPECT_EQ(paced.Arrival(3, kNow + byte), kNow + 8 * byte);
  EXPECT_EQ(paced.Arrival(1, kNow + Millis(100)), kNow + Millis(100) + byte);
  TTransmitter instant(Line([](auto& o) { o.paced = false; }));
  EXPECT_EQ(instant.Arrival(133, kNow), kNow);
}

TEST(Transmitter, ALateWriteDoesNotSlowThePacedLine) {
  const auto byte = std::chrono::duration_cast<Clock::duration>(TTransmitter::kByteTime);
  TTransmitter t;
  t.Queue({kReply}, kNow);
  // The simulator comes round 10 ms late: the four bytes due by then go at
  // once, and the fifth keeps its own time.
  EXPECT_EQ(t.TakeDue(kNow + Millis(10)).size(), 4u);
  EXPECT_EQ(t.NextDue(), kNow + 5 * byte);
}

TEST(Transmitter, AnAcknowledgementKeepsItsQuietLineEvenWhenLate) {
  TTransmitter t(Line([](auto& o) { o.paced = false; }));
  t.Queue({kReply, {TSimWrite::wkBootAck, "!"}, kReply}, kNow);
  const TimePoint late = kNow + Millis(50);
  ASSERT_EQ(t.TakeDue(late).size(), 1u);  // the reply
  EXPECT_EQ(t.NextDue(), late + TTransmitter::kAloneGap);
  ASSERT_EQ(t.TakeDue(late + TTransmitter::kAloneGap).size(), 1u);  // the acknowledgement
  EXPECT_EQ(t.NextDue(), late + 2 * TTransmitter::kAloneGap);
}

TEST(Transmitter, SplitReplyIsOneWritePerByteWithTheGap) {
  TTransmitter t(Line([](auto& o) {
    o.paced = false;
    o.split = true;
    o.splitGap = Millis(4);
  }));
  t.Queue({kReply}, kNow);
  const auto segments = Drain(t);
  ASSERT_EQ(segments.size(), kReply.bytes.size());
  for (std::size_t i = 0; i < segments.size(); ++i) EXPECT_EQ(segments[i].due, kNow + Millis(4) * i);
}

TEST(Transmitter, DelayHoldsEveryAnswerBack) {
  TTransmitter t(Line([](auto& o) {
    o.paced = false;
    o.replyDelay = Millis(150);
  }));
  t.Queue({kReply, kAck}, kNow);
  EXPECT_TRUE(t.TakeDue(kNow + Millis(149)).empty());
  const auto segments = Drain(t);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].due, kNow + Millis(150));
  EXPECT_GE(segments[1].due, kNow + Millis(150));
}

TEST(Transmitter, AcknowledgementHasTheLineToItself) {
  TTransmitter t(Line([](auto& o) { o.paced = false; }));
  t.Queue({kReply, kAck, kReply}, kNow);
  const auto segments = Drain(t);
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[1].bytes, "!");
  EXPECT_GE(segments[1].due - segments[0].due, TTransmitter::kAloneGap);
  EXPECT_GE(segments[2].due - segments[1].due, TTransmitter::kAloneGap);
}

TEST(Transmitter, NoiseGoesBeforeRepliesOnly) {
  TTransmitter t(Line([](auto& o) {
    o.paced = false;
    o.noiseBytes = 40;
  }));
  t.Queue({kReply, kAck}, kNow);
  const auto segments = Drain(t);
  ASSERT_EQ(segments.size(), 2u);
  ASSERT_EQ(segments[0].bytes.size(), 40 + kReply.bytes.size());
  const Bytes noise = segments[0].bytes.substr(0, 40);
  EXPECT_EQ(noise.find('t'), Bytes::npos);
  EXPECT_EQ(segments[0].bytes.substr(40), kReply.bytes);
  EXPECT_EQ(segments[1].bytes, "!");

  t.SetOptions(Line([](auto& o) {
    o.paced = false;
    o.noiseBytes = 3;
    o.noiseWithStart = true;
  }));
  t.Queue({kReply}, kNow);
  EXPECT_EQ(Drain(t)[0].bytes[0], 't');
}

}  // namespace
}  // namespace alvo::sim
