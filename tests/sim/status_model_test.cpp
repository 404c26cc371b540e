/*
 * Checks TStatusModel through the decoded TStatusReply: sensor dropouts, inputs and outputs
 * switching, readings judged against limits, alarm events becoming SMS counts, steady and fixed
 * replies, and repeatability. The last test does the same through TSimController after a limits
 * block is written over the frame interface. The fixture model starts at kPowerOn, and each Poll
 * asks it for a reply at kConnected with the startup limit defaults. SetSteady(true) makes
 * repeated replies identical, as the steady test checks, so tests that set readings by hand see
 * only their own changes.
 */
#include "sim/status_model.h"

#include <gtest/gtest.h>

#include "config/status_rendering.h"
#include "sim/controller.h"
#include "sim_test_support.h"

namespace alvo::sim {
namespace {

// A fixed power-on time, so every run and every model built from it gives the same sequence.
constexpr TimePoint kPowerOn{std::chrono::hours(1)};
// Well after the modem has registered.
constexpr TimePoint kConnected = kPowerOn + std::chrono::seconds(10);

TLimitBytes PowerUpLimits() {
  TLimitBytes limits;
  ApplyStartupLimitDefaults(limits);  // T1 to T3 +2..+8, humidity 30..80 %, EX 15,0 V, DC 10,5 V
  return limits;
}

class StatusModelTest : public ::testing::Test {
 protected:
  TStatusReply Poll() { return *DecodeStatusReply(model.Reply(kConnected, settings)); }
  // n polls, one a second.
  std::vector<TStatusReply> Polls(int n) {
    std::vector<TStatusReply> replies;
    for (int i = 0; i < n; ++i) replies.push_back(Poll());
    return replies;
  }

  TStatusModel model{kPowerOn};
  TStatusSettings settings{PowerUpLimits(), 0, 0};
};

TEST_F(StatusModelTest, ASensorDropsOutForAPollOrTwoAndComesBack) {
  // 1500 polls. T1 is gone when its raw value is 0; T3 and humidity are gone together when above
  // kNoReadingAbove. A gone reading renders as an empty string with state 0, appears in fewer than
  // 100 polls, and lasts at most 2 polls in a row.
  const auto replies = Polls(1500);
  int t1Gone = 0, t3Gone = 0, longest = 0, run = 0;
  for (const TStatusReply& r : replies) {
    if (r.T1Raw == 0) {
      ++t1Gone;
      EXPECT_EQ(RenderAnalogueTemperature(r.T1Raw), "");
      EXPECT_EQ(r.ReadingStates >> 6, 0) << "a reading that is gone is grey";
    }
    const bool t3Missing = r.T3Raw > kNoReadingAbove;
    EXPECT_EQ(t3Missing, r.HumidityRaw > kNoReadingAbove) << "one sensor gives both";
    if (t3Missing) {
      ++t3Gone;
      EXPECT_EQ(RenderSignedTemperature(r.T3Raw), "");
      EXPECT_EQ(RenderHumidity(r.HumidityRaw), "");
      EXPECT_EQ(r.ReadingStates & 3, 0);
      EXPECT_EQ(r.HumidityState & 3, 0);
    }
    run = t3Missing ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_GT(t1Gone, 0);
  EXPECT_GT(t3Gone, 0);
  EXPECT_LT(t3Gone, 100) << "now and then, not most of the time";
  EXPECT_LE(longest, 2);
}

TEST_F(StatusModelTest, InputsAndOutputsSwitchNowAndThenAndReturn) {
  const auto replies = Polls(3000);
  unsigned inputsSeenShorted = 0, outputsSeenOn = 0;
  int restPolls = 0;
  for (const TStatusReply& r : replies) {
    // A cleared bit among the low five counts as a shorted input. ORing across polls collects
    // every input ever seen shorted.
    inputsSeenShorted |= ~r.IoBits & 0x1Fu;
    // IoBits bits 5..7 shift down to bits 0..2, and EventBits 0x40 moves to bit 3, so 0x0F means
    // all four outputs were seen on.
    outputsSeenOn |= (r.IoBits >> 5) | ((r.EventBits & 0x40u) >> 3);
    // At rest means all five input bits are set, no IoBits output is on, and 0x40 is clear.
    if ((r.IoBits & 0x1F) == 0x1F && (r.IoBits & 0xE0) == 0 && (r.EventBits & 0x40) == 0) ++restPolls;
    EXPECT_TRUE(r.EventBits & 0x80) << "the F flag stays set";
  }
  EXPECT_EQ(inputsSeenShorted, 0x1Fu) << "every input shorted at some time";
  EXPECT_EQ(outputsSeenOn, 0x0Fu) << "every output on at some time";
  EXPECT_GT(restPolls, 3000 / 2) << "mostly at rest";
}

TEST_F(StatusModelTest, ReadingsAreJudgedByTheStoredLimits) {
  model.SetSteady(true);
  auto& v = model.Readings();
  // Readings are in tenths against the +2..+8 limits. T1 46 gives state 1, 85 gives 2, 15 gives 3.
  // Bounds are inclusive: T3 20 and humidity 800 still give 1. The external supply is ok from 150
  // (149 fails), DC from 105 (104 fails).
  const struct {
    int t1, t3, humidity, ext, dc;
    int t1State, t3State, humidityState;
    bool extOk, dcOk;
  } cases[] = {
      {46, 52, 555, 158, 125, 1, 1, 1, true, true},
      {85, 90, 810, 149, 104, 2, 2, 2, false, false},
      {15, 10, 290, 150, 105, 3, 3, 3, true, true},
      {60, 20, 800, 0, 0, 1, 1, 1, false, false},
  };
  for (const auto& c : cases) {
    v.t1 = c.t1;
    v.t3 = c.t3;
    v.humidity = c.humidity;
    v.ext = c.ext;
    v.dc = c.dc;
    const TStatusReply r = Poll();
    // T1's state is in bits 7..6, T3's in bits 1..0, humidity's in HumidityState bits 1..0, and
    // the ext and DC ok flags in bits 3 and 2.
    EXPECT_EQ(r.ReadingStates >> 6, c.t1State) << c.t1;
    EXPECT_EQ(r.ReadingStates & 3, c.t3State) << c.t3;
    EXPECT_EQ(r.HumidityState & 3, c.humidityState) << c.humidity;
    EXPECT_EQ((r.ReadingStates & 0x08) != 0, c.extOk) << c.ext;
    EXPECT_EQ((r.ReadingStates & 0x04) != 0, c.dcOk) << c.dc;
  }
  // The converter shows +8,0 as +8,1, above the limit: the state follows what is shown.
  v.t1 = 80;
  TStatusReply r = Poll();
  EXPECT_EQ(RenderAnalogueTemperature(r.T1Raw), "+8,1");
  EXPECT_EQ(r.ReadingStates >> 6, 2);
  v.t1 = -122;
  EXPECT_EQ(RenderAnalogueTemperature(Poll().T1Raw), "-12,2");
  v.t3 = -105;
  r = Poll();
  EXPECT_EQ(RenderSignedTemperature(r.T3Raw), "-10,5");
  EXPECT_EQ(r.ReadingStates & 3, 3);

  settings.limits.reset();  // a limits block too short to judge by
  v.t1 = 900;
  // With no limits, even T1 at 900 gives 0x5D. That is every two-bit state 1 and both supply bits
  // set, the same value a fresh controller reports.
  EXPECT_EQ(Poll().ReadingStates, 0x5D);
}

TEST_F(StatusModelTest, EachAlarmChangeWaitsOnePollThenGoesOutAsAnSms) {
  model.SetSteady(true);
  Polls(3);
  TStatusReply r = Poll();
  // The low six EventBits count alarm changes still waiting to be sent as an SMS.
  ASSERT_EQ(r.EventBits & 0x3F, 0);
  const int sms = r.SmsToday;

  model.Readings().t1 = 95;  // above T1's +8
  // The poll that sees the change shows it pending but does not count an SMS yet. The next poll
  // sends it, and the count returns to 0.
  r = Poll();
  EXPECT_EQ(r.ReadingStates >> 6, 2);
  EXPECT_EQ(r.EventBits & 0x3F, 1);
  EXPECT_EQ(r.SmsToday, sms);
  r = Poll();
  EXPECT_EQ(r.EventBits & 0x3F, 0);
  EXPECT_EQ(r.SmsToday, sms + 1);

  // T1 back within its limits and the external supply lost: two events, one SMS a poll.
  model.Readings().t1 = 50;
  model.Readings().ext = 0;
  // Two changes at once go out one per poll: sms + 2, then sms + 3, then the count stays.
  r = Poll();
  EXPECT_EQ(r.EventBits & 0x3F, 2);
  EXPECT_EQ(Poll().SmsToday, sms + 2);
  EXPECT_EQ(Poll().SmsToday, sms + 3);
  EXPECT_EQ(Poll().SmsToday, sms + 3);
}

TEST_F(StatusModelTest, NoSmsBeforeTheModemHasRegisteredAndNoneBeyondTheDailyLimit) {
  model.SetSteady(true);
  settings.smsLimit = 2;
  model.Reply(kPowerOn, settings);
  model.Readings().ext = 0;
  // One second after power-on, the ext loss is pending, but by two seconds no SMS has gone out.
  // After kConnected it is still pending until the following poll.
  const TStatusReply early = *DecodeStatusReply(model.Reply(kPowerOn + std::chrono::seconds(1), settings));
  EXPECT_EQ(early.EventBits & 0x3F, 1);
  EXPECT_EQ(DecodeStatusReply(model.Reply(kPowerOn + std::chrono::seconds(2), settings))->SmsToday, 0);
  EXPECT_EQ(Poll().EventBits & 0x3F, 1) << "still waiting once registered";
  // Four T1 crossings add four more changes. With smsLimit 2, SmsToday stops at 2 until
  // ResetCounters clears it.
  for (int t1 : {95, 50, 95, 50}) {
    model.Readings().t1 = t1;
    Poll();
  }
  Polls(5);
  EXPECT_EQ(Poll().SmsToday, 2);
  model.ResetCounters();
  EXPECT_EQ(Poll().SmsToday, 0);
}

TEST_F(StatusModelTest, SteadyRepliesRepeatAndAFixedReplyIsSentAsItIs) {
  model.SetSteady(true);
  const Bytes first = model.Reply(kConnected, settings);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(model.Reply(kConnected, settings), first) << i;

  // An empty reply, 2 bytes and 30 bytes each come back exactly as set, never decoded or checked.
  for (const Bytes& fixed : {Bytes(), Bytes("\x1F\x80", 2), Bytes(30, '\x55')}) {
    model.SetFixedReply(fixed);
    EXPECT_EQ(model.Reply(kConnected, settings), fixed);
  }
  // Clearing the fixed reply returns to the model's steady output, equal to the first reply.
  model.SetFixedReply(std::nullopt);
  EXPECT_EQ(model.Reply(kConnected, settings), first);
}

TEST_F(StatusModelTest, SameStartSameStory) {
  TStatusModel other{kPowerOn};
  // Two models started at the same time and asked at the same times, 100 ms apart, agree byte for
  // byte over all 300 replies.
  for (int i = 0; i < 300; ++i) {
    const TimePoint t = kPowerOn + std::chrono::milliseconds(100 * i);
    ASSERT_EQ(model.Reply(t, settings), other.Reply(t, settings)) << i;
  }
}

TEST(StatusOfTheController, FollowsTheLimitsBlockAsWritten) {
  // A controller with default options, queried through Receive with a status frame, just as the
  // program would query it.
  TSimController sim({}, kPowerOn);
  sim.Status().SetSteady(true);
  const auto status = [&] {
    const auto replies =
        test::RepliesIn(sim.Receive(test::Request(cmdStatus, "G"), kConnected));
    EXPECT_EQ(replies.size(), 1u);
    return *DecodeStatusReply(replies.at(0).payload);
  };
  EXPECT_EQ(status().ReadingStates, 0x5D);
  TLimitBytes limits = PowerUpLimits();
  limits.T2Max = 128;          // T2 above +0 is too warm
  limits.ExtSupplyLevel = 200;  // 20,0 V: the external supply is low
  // The limits reach the status only by writing the encoded block to kLimitsBlock with the
  // write-block command.
  sim.Receive(test::Request(WriteBlockCommand(TBlockStore::kLimitsBlock), EncodeLimitsBlock(limits)), kConnected);
  const TStatusReply r = status();
  // T2's state, bits 5..4, becomes 2 with T2Max at 128. The ext bit drops, and the mask 0xC7 shows
  // T1, DC and T3 still at 0x45, as in 0x5D.
  EXPECT_EQ(r.ReadingStates >> 4 & 3, 2);
  EXPECT_EQ(r.ReadingStates & 0x08, 0);
  EXPECT_EQ(r.ReadingStates & 0xC7, 0x45) << "the rest as before";
}

}  // namespace
}  // namespace alvo::sim
