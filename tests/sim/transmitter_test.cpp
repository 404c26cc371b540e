/*
 * Tests how TTransmitter turns queued simulator writes into timed segments. Queue takes the writes
 * and the time they were made, and NextDue and TakeDue hand out what is due. Drain empties the
 * queue, and Written reports when a taken segment actually went out, so later dues count from
 * then. Arrival answers the other direction: when bytes the program writes reach the simulator.
 * The options cover per-byte pacing at kByteTime, instant whole writes, per-byte splitting at
 * splitGap, a reply delay, a quiet gap around acknowledgements and noise before replies.
 */
#include "sim/transmitter.h"

#include <gtest/gtest.h>

#include "link/frame_codec.h"
#include "sim_test_support.h"

namespace alvo::sim {
namespace {

using test::Drain;
using test::JoinedBytes;

// A fixed start time, so every expected due can be written as kNow plus an exact offset and
// compared with EXPECT_EQ.
constexpr TimePoint kNow{std::chrono::hours(2)};

// A status frame with 18 payload bytes; the paced test below expects the built frame to be 22
// bytes long.
const TSimWrite kReply{TSimWrite::wkReply, *BuildFrame(kDeviceStart, cmdStatus, Bytes(18, 'x'))};
const TSimWrite kAck{TSimWrite::wkBootAck, "!"};

// Starts from the default options and applies only the change a test names, so each test shows
// just how its line differs.
template <typename Change>
TLineOptions Line(Change change) {
  TLineOptions o;
  change(o);
  return o;
}


// Unpaced, a reply is due at the moment it was queued and comes out whole in a single segment.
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
  // One segment per byte, each holding exactly one byte.
  ASSERT_EQ(segments.size(), kReply.bytes.size());
  EXPECT_EQ(JoinedBytes(segments), kReply.bytes);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i].bytes.size(), 1u);
    // Byte i is due at (i + 1) byte times, so even the first byte is only due once it has had a
    // full byte time on the line.
    EXPECT_EQ(segments[i].due,
              kNow + (i + 1) * std::chrono::duration_cast<Clock::duration>(TTransmitter::kByteTime));
  }
  // 22 bytes take about 46 ms at 4800 baud.
  const double lastMs = std::chrono::duration<double, std::milli>(segments.back().due - kNow).count();
  // At 4800 baud a byte takes about 2.083 ms, ten bit times: 22 × 2.083 ≈ 45.8 ms, with 0.1 ms
  // tolerance.
  EXPECT_NEAR(lastMs, 22 * 2.083, 0.1);
}

// Pacing splits replies but never a glued acknowledgement: its two bytes stay in one segment.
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
  // An idle line: 5 bytes written at kNow arrive 5 byte times later.
  EXPECT_EQ(paced.Arrival(5, kNow), kNow + 5 * byte);
  // Written before the line was free: they queue behind the first ones.
  EXPECT_EQ(paced.Arrival(3, kNow + byte), kNow + 8 * byte);
  // By 100 ms the line has long been free, so one byte written then arrives one byte time after
  // its write, not after earlier traffic.
  EXPECT_EQ(paced.Arrival(1, kNow + Millis(100)), kNow + Millis(100) + byte);
  TTransmitter instant(Line([](auto& o) { o.paced = false; }));
  // Unpaced, any count arrives at the moment it is written.
  EXPECT_EQ(instant.Arrival(133, kNow), kNow);
}

// The simulator held up (stopped, or on a loaded machine) while a reply was
// due: what is left goes at the line's own pace from the moment it resumes,
// never faster to catch up, whether the take or the write itself was late.
TEST(Transmitter, AfterAHoldUpTheLineGoesOnAtItsRate) {
  const auto byte = std::chrono::duration_cast<Clock::duration>(TTransmitter::kByteTime);
  const TLineOptions instant = Line([](auto& o) { o.paced = false; });
  const TLineOptions split = Line([](auto& o) {
    o.paced = false;
    o.split = true;
    o.splitGap = Millis(4);
  });
  // Each case gives the line, its writes, how many segments the late take returns, and the spacing
  // expected from each write to the next.
  const struct {
    const char* name;
    TLineOptions line;
    std::vector<TSimWrite> writes;
    std::size_t takenAtOnce;  // by the take after the hold-up
    Clock::duration gap;      // kept from each write to the next
  } cases[] = {
      {"paced", {}, {kReply, kReply}, 1, byte},
      {"paced, glued acknowledgements", {}, {{TSimWrite::wkGluedAck, "!."}, {TSimWrite::wkGluedAck, "!."}}, 1,
       2 * byte},
      {"split", split, {kReply}, 1, Millis(4)},
      {"instant: unpaced", instant, {kReply, kReply}, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTransmitter t(c.line);
    t.Queue(c.writes, kNow);
    // A second's hold-up, and the write taken then is made later still.
    const TimePoint resumed = kNow + std::chrono::seconds(1);
    EXPECT_EQ(t.TakeDue(resumed).size(), c.takenAtOnce);
    // The taken segment is reported as written 3 ms after the take, and every following due must
    // count from that moment.
    TimePoint last = resumed + Millis(3);
    t.Written(last);
    for (TSegment& s : Drain(t)) {
      // Each due is exactly one gap after the previous, never bunched to make up the lost second.
      EXPECT_EQ(s.due, last + c.gap);
      last = s.due;
    }
  }
}

// Lateness the line plans (a reply held back, as on a poor line) stays as
// planned when the line is free again by then.
TEST(Transmitter, APlannedDelayKeepsItsTimeAfterAHoldUp) {
  const auto byte = std::chrono::duration_cast<Clock::duration>(TTransmitter::kByteTime);
  TSimWrite late = kReply;
  late.delay = Millis(500);
  TTransmitter t;
  // Paced, the first 22-byte reply starts at the take at 100 ms and its remaining 21 bytes end
  // near 143.7 ms, well before the 500 ms planned for the late reply.
  t.Queue({kReply, late}, kNow);
  const TimePoint resumed = kNow + Millis(100);
  ASSERT_EQ(t.TakeDue(resumed).size(), 1u);
  const std::vector<TSegment> rest = Drain(t);
  // 21 bytes left of the first reply plus 22 of the late one: 43 segments.
  ASSERT_EQ(rest.size(), 2 * kReply.bytes.size() - 1);
  for (std::size_t i = 0; i + 1 < kReply.bytes.size(); ++i) EXPECT_EQ(rest[i].due, resumed + (i + 1) * byte);
  EXPECT_EQ(rest[kReply.bytes.size() - 1].due, kNow + Millis(500) + byte) << "the late reply's first byte";
}

TEST(Transmitter, AnAcknowledgementKeepsItsQuietLineEvenWhenLate) {
  TTransmitter t(Line([](auto& o) { o.paced = false; }));
  t.Queue({kReply, {TSimWrite::wkBootAck, "!"}, kReply}, kNow);
  const TimePoint late = kNow + Millis(50);
  // The reply was late by 50 ms; the acknowledgement still waits a full kAloneGap after it, and
  // the reply after that waits another.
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
  // Split, byte i is due at kNow + 4 ms × i, so the first byte goes at once, unlike paced bytes.
  for (std::size_t i = 0; i < segments.size(); ++i) EXPECT_EQ(segments[i].due, kNow + Millis(4) * i);
}

TEST(Transmitter, DelayHoldsEveryAnswerBack) {
  TTransmitter t(Line([](auto& o) {
    o.paced = false;
    o.replyDelay = Millis(150);
  }));
  t.Queue({kReply, kAck}, kNow);
  // Nothing goes out before the 150 ms delay, even 1 ms short of it.
  EXPECT_TRUE(t.TakeDue(kNow + Millis(149)).empty());
  const auto segments = Drain(t);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].due, kNow + Millis(150));
  // The acknowledgement is held at least as long; its exact time also depends on the quiet gap
  // around it.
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
  // The 40 noise bytes lead the reply in the same segment, and the acknowledgement gets no noise.
  ASSERT_EQ(segments[0].bytes.size(), 40 + kReply.bytes.size());
  const Bytes noise = segments[0].bytes.substr(0, 40);
  // Plain noise never contains 't', the byte noiseWithStart is expected to put first below.
  EXPECT_EQ(noise.find('t'), Bytes::npos);
  EXPECT_EQ(segments[0].bytes.substr(40), kReply.bytes);
  EXPECT_EQ(segments[1].bytes, "!");

  // SetOptions changes the line of the same transmitter for the writes queued after it.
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
