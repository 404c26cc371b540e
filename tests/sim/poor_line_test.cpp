/*
 * Checks the poor-line option, a seeded draw made for each reply that may drop it, make it late,
 * push it past the program's last try, spoil its sum, put stray bytes before it or double it, and
 * log the outcome as a TDisturbance. Sessions replay a fixed cycle of frames at set spacing, and
 * their logs and wire bytes are compared to test repeatability, how often each kind occurs and how
 * it looks. Replies are then passed through TTransmitter to check their order on the line and what
 * a restart loses. The last tests run the same checks through TPtyServer on an unpaced line.
 */
#include "sim/poor_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "config/config_blocks.h"
#include "sim/controller.h"
#include "sim/pty_server.h"
#include "sim/transmitter.h"
#include "sim_test_support.h"

namespace alvo::sim {
namespace {

using test::Drain;
using test::JoinedBytes;

using test::RepliesIn;
using test::Request;
using test::TReply;

// All session times are offsets from this instant.
constexpr TimePoint kLineOn{std::chrono::hours(3)};
// One byte's time on a paced line, converted to the clock's unit so it can be added to time
// points.
const auto kLineByte = std::chrono::duration_cast<Clock::duration>(TTransmitter::kByteTime);

// A line that disturbs nothing but what the change sets.
template <typename Change>
TPoorLine Calm(Change change) {
  // Every share is zero and the seed fixed, so only what the change sets can happen.
  TPoorLine line{.seed = 7, .drop = 0, .late = 0, .pastLastTry = 0, .badSum = 0, .noise = 0, .doubled = 0};
  change(line);
  return line;
}

TPoorLine EveryKind(double share, std::uint32_t seed = 7) {
  return Calm([&](TPoorLine& l) {
    l.seed = seed;
    // All six kinds get the same share.
    l.drop = l.late = l.pastLastTry = l.badSum = l.noise = l.doubled = share;
  });
}

TControllerOptions OnPoorLine(std::optional<TPoorLine> line) {
  TControllerOptions o;
  o.keepRecords = true;
  // nullopt means a good line, on which nothing is drawn or logged.
  o.poorLine = line;
  return o;
}

struct TAsk {
  std::uint8_t command;
  Bytes payload;
};

// The k-th frame of a busy session: each one differs from the few before it,
// so none is taken for a resend unless the frames come close together.
TAsk SessionFrame(int k) {
  // The cycle has four steps: k = 6 reads block 7, and k = 7 writes "x7" to block 8, with k % 50 +
  // 1 keeping blocks in 1..50.
  switch (k % 4) {
    case 0: return {cmdStatus, "G"};
    case 1: return {cmdLogin, "5927"};
    case 2: return {ReadBlockCommand(k % 50 + 1), "T"};
    default: return {WriteBlockCommand(k % 50 + 1), "x" + std::to_string(k)};
  }
}

struct TSession {
  std::vector<std::vector<TSimWrite>> writes;  // for each frame
  std::vector<TDisturbance> log;
};

TSession Session(std::optional<TPoorLine> line, int frames, Millis apart, bool keepRecords = true) {
  TControllerOptions o = OnPoorLine(line);
  o.keepRecords = keepRecords;
  TSimController sim(o, kLineOn);
  TSession s;
  for (int k = 0; k < frames; ++k) {
    const TAsk a = SessionFrame(k);
    // Frame k goes out at (k + 1) times the spacing after the line is on, so no frame lands at the
    // instant itself.
    s.writes.push_back(sim.Receive(Request(a.command, a.payload), kLineOn + apart * (k + 1)));
  }
  // Without records the log stays empty, since reading it would throw.
  if (keepRecords) s.log = sim.DisturbanceLog();
  return s;
}

// What went to the line, and how late.
std::vector<std::pair<Bytes, Millis>> Wire(const TSession& s) {
  std::vector<std::pair<Bytes, Millis>> wire;
  for (const auto& frame : s.writes)
    for (const TSimWrite& w : frame) wire.push_back({w.bytes, w.delay});
  return wire;
}

// Only what became of each reply is compared, so runs whose times differ can still be matched.
std::vector<std::string> Fates(const std::vector<TDisturbance>& log) {
  std::vector<std::string> fates;
  for (const TDisturbance& e : log) fates.push_back(e.Describe());
  return fates;
}

std::size_t Count(const Bytes& bytes, char c) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), c));
}

// The window past the last try for a request with this many ticks a try.
std::pair<Millis, Millis> Window(const TPoorLine& line, int ticks) {
  // The window is scaled by ticks / 10: a 10-tick request gets pastFrom..pastTo as they are, and a
  // 60-tick request six times that.
  return {line.pastFrom * ticks / 10, line.pastTo * ticks / 10};
}

TEST(PoorLine, TheSameSeedAndFramesGiveTheSameLine) {
  const TSession a = Session(EveryKind(0.2), 300, Millis(700));
  const TSession b = Session(EveryKind(0.2), 300, Millis(700));
  ASSERT_EQ(a.log.size(), 300u);
  EXPECT_EQ(a.log, b.log);
  EXPECT_EQ(Wire(a), Wire(b));
  // Keeping records does not change the draws, so the bytes on the wire are the same.
  EXPECT_EQ(Wire(Session(EveryKind(0.2), 300, Millis(700), false)), Wire(a)) << "records kept or not";
  // Seed 8 instead of 7 gives different fates over the same 300 frames.
  EXPECT_NE(Fates(Session(EveryKind(0.2, 8), 300, Millis(700)).log), Fates(a.log));
}

TEST(PoorLine, KeepsItsDrawsThroughOtherChangesAndStartsAgainWhenChanged) {
  const TSession plain = Session(EveryKind(0.2), 40, Millis(700));
  TSimController sim(OnPoorLine(EveryKind(0.2)), kLineOn);
  int frames = 0;
  const auto ask = [&](int k) {
    const TAsk a = SessionFrame(k);
    sim.Receive(Request(a.command, a.payload), kLineOn + Millis(700) * ++frames);
  };
  for (int k = 0; k < 20; ++k) ask(k);
  TControllerOptions o = sim.Options();
  // Changing the modem step leaves the poor line's draws going on as before.
  o.modemStep = Millis(200);
  sim.SetOptions(o);
  for (int k = 20; k < 40; ++k) ask(k);
  EXPECT_EQ(Fates(sim.DisturbanceLog()), Fates(plain.log));

  o.poorLine.reset();
  sim.SetOptions(o);
  ask(40);
  // With no poor line the 41st frame adds no entry.
  EXPECT_EQ(sim.DisturbanceLog().size(), 40u) << "nothing logged while the line is good";
  o.poorLine = EveryKind(0.2);
  sim.SetOptions(o);
  for (int k = 0; k < 20; ++k) ask(k);
  const std::vector<std::string> again = Fates(sim.DisturbanceLog());
  const std::vector<std::string> first = Fates(plain.log);
  // Setting the line again restarts the draws from the seed, so the next 20 fates repeat the first
  // 20.
  EXPECT_EQ(std::vector<std::string>(again.begin() + 40, again.end()),
            std::vector<std::string>(first.begin(), first.begin() + 20));
}

TEST(PoorLine, EachKindComesAsOftenAsItsShareAndLooksAsItShould) {
  using TCheck = std::function<void(const TDisturbance&, const std::vector<TSimWrite>&, const Bytes& clean)>;
  const TPoorLine defaults;
  const struct {
    const char* name;
    std::function<void(TPoorLine&, double)> set;
    std::function<bool(const TDisturbance&)> happened;
    TCheck check;  // on every reply, with the share at 1
  } cases[] = {
      {"dropped", [](TPoorLine& l, double p) { l.drop = p; },
       [](const TDisturbance& e) { return e.fate == TDisturbance::dfDropped; },
       [](const TDisturbance&, const std::vector<TSimWrite>& w, const Bytes&) { EXPECT_TRUE(w.empty()); }},
      {"late", [](TPoorLine& l, double p) { l.late = p; },
       [](const TDisturbance& e) { return !e.pastLastTry && e.delay > Millis(0); },
       [&](const TDisturbance& e, const std::vector<TSimWrite>& w, const Bytes& clean) {
         ASSERT_EQ(w.size(), 1u);
         EXPECT_EQ(w[0].bytes, clean);
         EXPECT_EQ(w[0].delay, e.delay);
         EXPECT_LE(e.delay, defaults.maxDelay);
       }},
      {"past the last try", [](TPoorLine& l, double p) { l.pastLastTry = p; },
       [](const TDisturbance& e) { return e.pastLastTry; },
       [&](const TDisturbance& e, const std::vector<TSimWrite>& w, const Bytes& clean) {
         ASSERT_EQ(w.size(), 1u);
         EXPECT_EQ(w[0].bytes, clean);
         EXPECT_EQ(w[0].delay, e.delay);
         const auto [from, to] = Window(defaults, TryTicks(e.command));
         EXPECT_GE(e.delay, from);
         EXPECT_LE(e.delay, to);
       }},
      {"bad sum", [](TPoorLine& l, double p) { l.badSum = p; }, [](const TDisturbance& e) { return e.badSum; },
       [](const TDisturbance&, const std::vector<TSimWrite>& w, const Bytes& clean) {
         ASSERT_EQ(w.size(), 1u);
         ASSERT_EQ(w[0].bytes.size(), clean.size());
         EXPECT_EQ(w[0].bytes.substr(0, clean.size() - 1), clean.substr(0, clean.size() - 1));
         // Only the last byte differs, and the program's parser rejects the whole reply.
         EXPECT_NE(w[0].bytes.back(), clean.back());
         EXPECT_TRUE(RepliesIn(w).empty());
       }},
      {"stray bytes without a t",
       [](TPoorLine& l, double p) {
         l.noise = p;
         l.noiseWithStart = 0;
       },
       [](const TDisturbance& e) { return !e.noise.empty() && Count(e.noise, 't') == 0; },
       [&](const TDisturbance& e, const std::vector<TSimWrite>& w, const Bytes& clean) {
         ASSERT_EQ(w.size(), 1u);
         EXPECT_EQ(w[0].bytes, e.noise + clean);
         EXPECT_LE(e.noise.size(), defaults.maxNoiseBytes);
         EXPECT_EQ(RepliesIn(w), test::ParseReplies({clean})) << "skipped by the program's parser";
       }},
      {"stray bytes with a t",
       [](TPoorLine& l, double p) {
         l.noise = p;
         l.noiseWithStart = 1;
       },
       [](const TDisturbance& e) { return Count(e.noise, 't') == 1; },
       [&](const TDisturbance& e, const std::vector<TSimWrite>& w, const Bytes& clean) {
         ASSERT_EQ(w.size(), 1u);
         EXPECT_EQ(w[0].bytes, e.noise + clean);
         EXPECT_LE(e.noise.size(), defaults.maxNoiseBytes);
       }},
      {"doubled", [](TPoorLine& l, double p) { l.doubled = p; }, [](const TDisturbance& e) { return e.doubled; },
       [](const TDisturbance&, const std::vector<TSimWrite>& w, const Bytes& clean) {
         ASSERT_EQ(w.size(), 2u);
         EXPECT_EQ(w[0].bytes, clean);
         EXPECT_EQ(w[1].bytes, clean);
       }},
  };
  // Far enough apart that no frame is taken for a resend.
  constexpr int kFrames = 400;
  constexpr Millis kApart{5000};
  // Each reply's undisturbed bytes are taken from the same frames on a good line.
  const TSession clean = Session(std::nullopt, kFrames, kApart);
  for (const auto& c : cases) {
    for (const double share : {0.0, 0.25, 1.0}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(share));
      const TSession s = Session(Calm([&](TPoorLine& l) { c.set(l, share); }), kFrames, kApart);
      ASSERT_EQ(s.log.size(), std::size_t{kFrames});
      const auto times = std::count_if(s.log.begin(), s.log.end(), c.happened);
      if (share == 0) {
        EXPECT_EQ(times, 0);
      }
      if (share == 0.25) {
        // At a share of 0.25 about 100 of the 400 frames should be hit; 60 to 140 are accepted.
        EXPECT_GE(times, 60);
        EXPECT_LE(times, 140);
      }
      if (share < 1) continue;
      EXPECT_EQ(times, kFrames);
      for (int k = 0; k < kFrames; ++k) {
        ASSERT_EQ(clean.writes[k].size(), 1u);
        c.check(s.log[k], s.writes[k], clean.writes[k][0].bytes);
        // Stops at the first failing reply instead of repeating it for every frame.
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

TEST(PoorLine, LateRepliesAndStrayBytesVary) {
  const TSession s = Session(Calm([](TPoorLine& l) {
                               l.late = 1;
                               l.noise = 1;
                             }),
                             200, Millis(5000));
  std::set<Millis> delays;
  std::set<std::size_t> lengths;
  std::set<Bytes> noises;
  for (const TDisturbance& e : s.log) {
    delays.insert(e.delay);
    lengths.insert(e.noise.size());
    noises.insert(e.noise);
  }
  // Over 200 late replies nearly every delay differs, and together they stretch from below 200 ms
  // to above 3800 ms.
  EXPECT_GT(delays.size(), 190u);
  EXPECT_GT(*delays.rbegin(), Millis(3800)) << "up to the maximum";
  EXPECT_LT(*delays.begin(), Millis(200));
  // Every stray-byte run is one to four bytes long, and each length occurs.
  EXPECT_EQ(lengths, (std::set<std::size_t>{1, 2, 3, 4}));
  EXPECT_GT(noises.size(), 150u);
}

TEST(PoorLine, RaisingOneShareLeavesTheOtherDrawsAlone) {
  const TSession base = Session(EveryKind(0.2), 300, Millis(5000));
  TPoorLine raised = EveryKind(0.2);
  // Only the drop share is raised; every other kind keeps the same share and seed.
  raised.drop = 0.6;
  const TSession more = Session(raised, 300, Millis(5000));
  std::size_t compared = 0;
  for (std::size_t i = 0; i < base.log.size(); ++i) {
    if (base.log[i].fate == TDisturbance::dfDropped) {
      // A frame dropped at the lower share stays dropped at the higher one.
      EXPECT_EQ(more.log[i].fate, TDisturbance::dfDropped) << i;
    }
    if (!base.log[i].Sent() || !more.log[i].Sent()) continue;
    // Where both runs sent the reply, its entry matches in full, so raising one share leaves the
    // other draws alone.
    EXPECT_EQ(more.log[i], base.log[i]) << i;
    ++compared;
  }
  // At least 80 frames must have been sent in both runs to compare.
  EXPECT_GT(compared, 80u);
}

TEST(PoorLine, EveryFrameIsActedOnWhenItsReplyIsLost) {
  TSimController sim(OnPoorLine(Calm([](TPoorLine& l) { l.drop = 1; })), kLineOn);
  // Every reply is dropped, yet the password, the log-in and the block write each take effect.
  EXPECT_TRUE(sim.Receive(Request(cmdSetPassword, "1111"), kLineOn).empty());
  EXPECT_EQ(sim.Password(), "1111");
  EXPECT_TRUE(sim.Receive(Request(cmdLogin, "1111"), kLineOn + Millis(100)).empty());
  EXPECT_TRUE(sim.LoggedIn());
  EXPECT_TRUE(sim.Receive(Request(WriteBlockCommand(3), "+48111"), kLineOn + Millis(200)).empty());
  EXPECT_EQ(sim.Store().Block(3), Bytes("+48111\0", 7));
  ASSERT_EQ(sim.DisturbanceLog().size(), 3u);
  // Entries record the frame's index from 0, its command and when it came in.
  EXPECT_EQ(sim.DisturbanceLog()[2].frame, 2u);
  EXPECT_EQ(sim.DisturbanceLog()[2].command, WriteBlockCommand(3));
  EXPECT_EQ(sim.DisturbanceLog()[2].received, kLineOn + Millis(200));
}

TEST(PoorLine, LeavesTheBootloadersAcknowledgementsAlone) {
  TSimController sim(OnPoorLine(Calm([](TPoorLine& l) {
                       l.late = l.badSum = l.noise = l.doubled = 1;
                       l.noiseWithStart = 1;
                     })),
                     kLineOn);
  // Here the restart hands back one write of kind wkRestart.
  const auto restart = sim.Receive(Request(cmdRestart, "B"), kLineOn);
  ASSERT_EQ(restart.size(), 1u);
  EXPECT_EQ(restart[0].kind, TSimWrite::wkRestart);
  for (int n = 0; n < 5; ++n) {
    const auto writes = sim.Receive(Request(cmdFirmwareBlock, Bytes(1, static_cast<char>(n)) + Bytes(128, 'f')),
                                    kLineOn + Millis(2000 + 300 * n));
    ASSERT_EQ(writes.size(), 1u) << n;
    EXPECT_EQ(writes[0].kind, TSimWrite::wkBootAck);
    EXPECT_EQ(writes[0].bytes, "!");
    // The bootloader's "!" goes out at once, undisturbed and unlogged.
    EXPECT_EQ(writes[0].delay, Millis(0));
    EXPECT_FALSE(writes[0].disturbance.has_value());
  }
  EXPECT_TRUE(sim.DisturbanceLog().empty());
  sim.Receive(Request(cmdFirmwareEnd, "K"), kLineOn + Millis(4000));
  EXPECT_FALSE(sim.Receive(Request(cmdStatus, "G"), kLineOn + Millis(4100)).empty());
  ASSERT_EQ(sim.DisturbanceLog().size(), 1u) << "the new firmware's replies are disturbed again";
  // Doubling is set to 1, so the firmware's first reply after the upload is doubled.
  EXPECT_TRUE(sim.DisturbanceLog()[0].doubled);
}

TEST(PoorLine, AReplyPastTheLastTryComesAfterTheProgramHasGivenUp) {
  const auto writeWaiting = [](std::uint16_t ticks) {
    // Takes the first block whose WriteWait equals the given number of ticks.
    return std::find_if(ConfigBlocks.begin(), ConfigBlocks.end(),
                        [&](const TConfigBlock& b) { return b.WriteWait == ticks; })
        ->WriteCommand;
  };
  const struct {
    const char* name;
    std::uint8_t command;
    Bytes payload;
    int ticks;  // a try of the program's wait
  } cases[] = {
      {"status", cmdStatus, "G", 10},
      {"log-in", cmdLogin, "5927", 10},
      {"short block write", writeWaiting(10), "x", 10},
      {"long block write", writeWaiting(60), "x", 60},
      {"block read", ReadBlockCommand(7), "T", 110},
  };
  const TPoorLine poor = Calm([](TPoorLine& l) { l.pastLastTry = 1; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TryTicks(c.command), c.ticks);
    // A try lasts 100 ms a tick: 1000 ms for status, so the program has given up 3000 ms after the
    // first try.
    const Millis aTry = Millis(100) * c.ticks;
    const auto [from, to] = Window(poor, c.ticks);
    TSimController sim(OnPoorLine(poor), kLineOn);
    TTransmitter line;  // paced
    const TimePoint first = kLineOn + Millis(10);
    // The program's three tries, and a frame of another exchange between them.
    for (int t = 0; t < 3; ++t) {
      const TimePoint at = first + t * aTry;
      const auto writes = sim.Receive(Request(c.command, c.payload), at);
      // Only the first try is answered; both resends fall inside the held reply's window and are
      // logged as unanswered.
      EXPECT_EQ(writes.size(), t == 0 ? 1u : 0u) << "try " << t;
      line.Queue(writes, at);
      if (t != 0) continue;
      const TAsk other = c.command == cmdStatus ? TAsk{cmdLogout, "W"} : TAsk{cmdStatus, "G"};
      // Another exchange half a try later is still answered, and it becomes entry 1 in the log.
      const auto otherWrites = sim.Receive(Request(other.command, other.payload), at + aTry / 2);
      EXPECT_EQ(otherWrites.size(), 1u) << "another frame is answered";
      line.Queue(otherWrites, at + aTry / 2);
    }
    const auto& log = sim.DisturbanceLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[0].pastLastTry);
    EXPECT_GE(log[0].delay, from);
    EXPECT_LE(log[0].delay, to);
    EXPECT_EQ(log[2].fate, TDisturbance::dfUnansweredResend);
    EXPECT_EQ(log[3].fate, TDisturbance::dfUnansweredResend);
    EXPECT_EQ(log[3].Describe(), "resend, not answered");

    const std::vector<TSegment> segments = Drain(line);
    ASSERT_FALSE(segments.empty());
    // The held reply goes out before the other exchange's reply, which waits behind it on the
    // line.
    EXPECT_EQ(segments[0].disturbance, 0u);
    const TimePoint gaveUp = first + 3 * aTry;
    EXPECT_GT(segments[0].due, gaveUp);
    EXPECT_GE(segments[0].due, first + from);
    // On a paced line the first segment may come one byte later than the window's end.
    EXPECT_LE(segments[0].due, first + to + kLineByte);

    // Once the window has opened, the same frame is a request of its own.
    EXPECT_EQ(sim.Receive(Request(c.command, c.payload), first + from).size(), 1u);
  }
}

TEST(PoorLine, RepliesKeepTheLinesOrder) {
  // Seed 5, with lateness raised to 0.3 so that late replies overlap the frames that follow 150 ms
  // later.
  TPoorLine poor = EveryKind(0.15, 5);
  poor.late = 0.3;
  for (const bool paced : {false, true}) {
    SCOPED_TRACE(paced ? "paced" : "instant");
    TSimController sim(OnPoorLine(poor), kLineOn);
    TTransmitter line(TLineOptions{.paced = paced});
    Bytes queued;
    for (int k = 0; k < 300; ++k) {
      const TAsk a = SessionFrame(k);
      const TimePoint at = kLineOn + Millis(150) * k;
      const auto writes = sim.Receive(Request(a.command, a.payload), at);
      for (const TSimWrite& w : writes) queued += w.bytes;
      line.Queue(writes, at);
    }
    const std::vector<TSegment> segments = Drain(line);
    // Nothing is lost or reordered between what was queued and what the transmitter drains.
    EXPECT_EQ(JoinedBytes(segments), queued);
    std::map<std::size_t, std::pair<TimePoint, TimePoint>> spans;  // each reply's first and last byte
    for (std::size_t i = 0; i < segments.size(); ++i) {
      if (i > 0) {
        EXPECT_GE(segments[i].due, segments[i - 1].due) << i;
      }
      ASSERT_TRUE(segments[i].disturbance.has_value());
      // The first segment of an entry sets both ends of its span; later ones move only the end.
      auto [span, added] = spans.try_emplace(*segments[i].disturbance, segments[i].due, segments[i].due);
      if (!added) span->second.second = segments[i].due;
    }
    const auto& log = sim.DisturbanceLog();
    std::optional<TimePoint> lastEnd;
    bool heldBehind = false;
    // The map is ordered by entry, so the spans are visited in log order and must not overlap on
    // the line.
    for (const auto& [entry, span] : spans) {
      const TDisturbance& e = log[entry];
      EXPECT_GE(span.first, e.received + e.delay) << entry;
      if (lastEnd) {
        EXPECT_GE(span.first, *lastEnd) << entry << " goes after the reply before it";
      }
      lastEnd = span.second;
      // A reply drawn on time but starting more than 100 ms late must have waited behind a late
      // one.
      if (e.delay == Millis(0) && span.first > e.received + Millis(100)) heldBehind = true;
    }
    EXPECT_TRUE(heldBehind) << "some reply on time of its own waited for a late one";
    const auto sent = std::count_if(log.begin(), log.end(), [](const TDisturbance& e) { return e.Sent(); });
    // Dropped replies never reach the line, so the spans match the sent entries one for one.
    EXPECT_EQ(spans.size(), static_cast<std::size_t>(sent));
  }
}

TEST(PoorLine, ARestartLosesTheRepliesNotYetBegun) {
  TSimController sim(OnPoorLine(Calm([](TPoorLine& l) { l.pastLastTry = 1; })), kLineOn);
  TTransmitter line;
  line.Queue(sim.Receive(Request(cmdStatus, "G"), kLineOn), kLineOn);
  line.Queue(sim.Receive(Request(cmdLogin, "5927"), kLineOn + Millis(100)), kLineOn + Millis(100));
  const TimePoint restartAt = kLineOn + Millis(3100);
  // With every reply past the last try, neither reply is due by 3100 ms.
  EXPECT_TRUE(line.TakeDue(restartAt).empty()) << "both are still held";
  const std::vector<std::size_t> lost = line.Queue(sim.Receive(Request(cmdRestart, "B"), restartAt), restartAt);
  // Queue returns the entries of replies that had not begun, 0 and 1 here; the caller passes them
  // to NoteLost.
  EXPECT_EQ(lost, (std::vector<std::size_t>{0, 1}));
  for (std::size_t entry : lost) sim.NoteLost(entry);
  EXPECT_TRUE(line.Empty());
  EXPECT_EQ(sim.DisturbanceLog()[1].fate, TDisturbance::dfLostInRestart);
  EXPECT_EQ(sim.DisturbanceLog()[1].Describe().rfind("lost in a restart, past the last try ", 0), 0u);

  // The bootloader's acknowledgement waits for nothing.
  const TimePoint blockAt = restartAt + Millis(100);
  line.Queue(sim.Receive(Request(cmdFirmwareBlock, Bytes(129, '\0')), blockAt), blockAt);
  // The acknowledgement is due one byte time after the block arrives, with nothing left ahead of
  // it.
  EXPECT_EQ(line.NextDue(), blockAt + kLineByte);
}

TEST(PoorLine, AReplyBegunBeforeARestartGoesOutWhole) {
  TSimController sim(OnPoorLine(Calm([](TPoorLine& l) {
                       l.late = 1;
                       l.doubled = 1;
                     })),
                     kLineOn);
  TTransmitter line;
  const auto writes = sim.Receive(Request(cmdStatus, "G"), kLineOn);
  // Doubling gives two writes; lateness only delays them.
  ASSERT_EQ(writes.size(), 2u);
  line.Queue(writes, kLineOn);
  const TimePoint start = *line.NextDue();
  std::vector<TSegment> out;
  for (int i = 0; i < 3; ++i)
    for (TSegment& s : line.TakeDue(start + i * kLineByte)) out.push_back(std::move(s));
  ASSERT_EQ(out.size(), 3u);
  sim.NoteWritten(0, start);
  const TimePoint restartAt = start + 2 * kLineByte;
  const std::vector<std::size_t> lost = line.Queue(sim.Receive(Request(cmdRestart, "B"), restartAt), restartAt);
  // Entry 0 is reported because its second copy had not begun, yet its fate stays dfSent because a
  // write was noted for it.
  EXPECT_EQ(lost, std::vector<std::size_t>{0}) << "its second copy had not begun";
  for (std::size_t entry : lost) sim.NoteLost(entry);
  for (TSegment& s : Drain(line)) out.push_back(std::move(s));
  // The copy already begun goes out whole; the second copy is lost.
  EXPECT_EQ(JoinedBytes(out), writes[0].bytes);
  EXPECT_EQ(sim.DisturbanceLog()[0].fate, TDisturbance::dfSent);
}

TEST(PoorLine, NotesWhenAReplyWentOut) {
  TSimController sim(OnPoorLine(Calm([](TPoorLine&) {})), kLineOn);
  sim.Receive(Request(cmdStatus, "G"), kLineOn);
  EXPECT_FALSE(sim.DisturbanceLog()[0].firstWrite.has_value());
  // Several notes keep the earliest as firstWrite and the latest as lastWrite.
  for (int ms : {5, 7, 9}) sim.NoteWritten(0, kLineOn + Millis(ms));
  EXPECT_EQ(sim.DisturbanceLog()[0].firstWrite, kLineOn + Millis(5));
  EXPECT_EQ(sim.DisturbanceLog()[0].lastWrite, kLineOn + Millis(9));
  EXPECT_EQ(sim.DisturbanceLog()[0].Describe(), "sent");
}

TEST(PoorLine, DescribesWhatBecameOfAReply) {
  const auto entry = [](auto change) {
    TDisturbance e;
    change(e);
    return e;
  };
  const struct {
    TDisturbance entry;
    const char* text;
  } cases[] = {
      {entry([](auto&) {}), "sent"},
      {entry([](auto& e) { e.fate = TDisturbance::dfDropped; }), "dropped"},
      {entry([](auto& e) { e.fate = TDisturbance::dfUnansweredResend; }), "resend, not answered"},
      {entry([](auto& e) { e.delay = Millis(1234); }), "late 1234 ms"},
      {entry([](auto& e) {
         e.fate = TDisturbance::dfLostInRestart;
         e.pastLastTry = true;
         e.delay = Millis(3300);
       }),
       "lost in a restart, past the last try 3300 ms"},
      {entry([](auto& e) { e.noise = "\x01"; }), "1 stray byte"},
      {entry([](auto& e) {
         e.delay = Millis(7);
         e.badSum = true;
         e.noise = "\x01t\x02";
         e.doubled = true;
       }),
       "late 7 ms, bad sum, 3 stray bytes with a t, doubled"},
  };
  // Parts are joined with ", " in a set order, and "byte" takes an "s" for more than one.
  for (const auto& c : cases) EXPECT_EQ(c.entry.Describe(), c.text);
}

TEST(PoorLine, ScalesItsTimesForAShorterTick) {
  // A 10 ms tick shrinks the times to a tenth of those for the 100 ms tick.
  const TPoorLine tenth = TPoorLine{}.ForTick(Millis(10));
  EXPECT_EQ(tenth.maxDelay, Millis(400));
  EXPECT_EQ(tenth.pastFrom, Millis(320));
  EXPECT_EQ(tenth.pastTo, Millis(380));
  TPoorLine back = tenth;
  back.maxDelay = TPoorLine{}.maxDelay;
  back.pastFrom = TPoorLine{}.pastFrom;
  back.pastTo = TPoorLine{}.pastTo;
  // Shares and the other fields are not scaled.
  EXPECT_EQ(back, TPoorLine{}) << "the shares stay";
  EXPECT_EQ(TPoorLine{}.ForTick(Millis(100)), TPoorLine{});
}

TSimOptions InstantPoorLine(const TPoorLine& line) {
  TSimOptions o;
  // An unpaced line writes each reply at once and in one piece, which the last test relies on.
  o.line.paced = false;
  o.controller.keepRecords = true;
  o.controller.poorLine = line;
  return o;
}

TEST(PoorLineOnThePty, AReplyPastTheLastTryComesOnlyAfterTheResends) {
  const TPoorLine poor = Calm([](TPoorLine& l) {
    l.pastLastTry = 1;
    // A window of 1000 to 1200 ms lets the test wait for the reply in real time.
    l.pastFrom = Millis(1000);
    l.pastTo = Millis(1200);
  });
  TPtyServer server(InstantPoorLine(poor));
  test::TPtyClient client(server.SlavePath());
  const TimePoint sent = Clock::now();
  for (int t = 0; t < 3; ++t) {
    client.Send(cmdStatus, "G");
    // Each try waits 50 ms without a reply, so all three go out before the held reply.
    EXPECT_TRUE(client.ReadFor(Millis(50)).empty()) << "try " << t;
  }
  const auto reply = client.AwaitReply(Millis(3000));
  const TimePoint came = Clock::now();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->command, cmdStatus);
  EXPECT_GE(came - sent, Millis(1000));

  const auto log = server.DisturbanceLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(log[0].pastLastTry);
  EXPECT_GE(log[0].delay, Millis(1000));
  EXPECT_LE(log[0].delay, Millis(1200));
  ASSERT_TRUE(log[0].firstWrite.has_value());
  EXPECT_GE(*log[0].firstWrite, log[0].received + log[0].delay);
  for (std::size_t i : {1u, 2u}) EXPECT_EQ(log[i].fate, TDisturbance::dfUnansweredResend) << i;
  // Only one write ever reaches the pty.
  EXPECT_EQ(server.WriteLog().size(), 1u);
}

TEST(PoorLineOnThePty, TheLogTellsWhatEachReplyBecameAndWhenItWentOut) {
  // Times scaled to a 10 ms tick keep the real-time run short.
  TPoorLine poor = EveryKind(0.3, 11).ForTick(Millis(10));
  TPtyServer server(InstantPoorLine(poor));
  test::TPtyClient client(server.SlavePath());
  constexpr int kFrames = 40;
  for (int k = 0; k < kFrames; ++k) {
    const TAsk a = SessionFrame(k);
    client.Send(a.command, a.payload);
    client.ReadFor(Millis(10));
  }
  // Until every reply the log says was sent has gone out.
  const auto outstanding = [&] {
    const auto log = server.DisturbanceLog();
    return log.size() < kFrames || std::any_of(log.begin(), log.end(), [](const TDisturbance& e) {
             // A sent entry is still outstanding until its last write is noted, and a doubled one
             // until a second write at a different time is noted.
             return e.Sent() && (!e.lastWrite || (e.doubled && e.firstWrite == e.lastWrite));
           });
  };
  const TimePoint until = Clock::now() + Millis(20'000);
  while (outstanding() && Clock::now() < until) client.ReadFor(Millis(20));
  client.ReadFor(Millis(20));
  ASSERT_FALSE(outstanding());

  const auto log = server.DisturbanceLog();
  const auto writes = server.WriteLog();
  std::size_t written = 0;
  std::optional<TimePoint> lastEnd;
  std::set<TDisturbance::TFate> fates;
  for (const TDisturbance& e : log) {
    fates.insert(e.fate);
    if (!e.Sent()) {
      EXPECT_FALSE(e.firstWrite.has_value()) << e.Describe();
      continue;
    }
    EXPECT_GE(*e.firstWrite, e.received + e.delay) << e.Describe();
    if (lastEnd) {
      EXPECT_GE(*e.firstWrite, *lastEnd) << e.Describe();
    }
    lastEnd = e.lastWrite;
    // An instant line writes each copy in one piece, stray bytes in front.
    ASSERT_LT(written, writes.size());
    // Each sent entry starts at the next write in the pty's log, with its stray bytes first; a
    // doubled entry uses two writes.
    EXPECT_EQ(writes[written].time, *e.firstWrite);
    EXPECT_EQ(writes[written].bytes.substr(0, e.noise.size()), e.noise);
    written += e.doubled ? 2 : 1;
  }
  EXPECT_EQ(written, writes.size());
  // Among the 40 replies, at least one was sent and one dropped.
  EXPECT_TRUE(fates.count(TDisturbance::dfSent) && fates.count(TDisturbance::dfDropped));
}

}  // namespace
}  // namespace alvo::sim
