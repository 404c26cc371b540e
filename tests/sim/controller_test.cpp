/*
 * Drives the simulated controller with request frames at chosen offsets from one power-on instant
 * and checks what it hands back: replies, bootloader acknowledgements or nothing. A fixture builds
 * each simulator with records kept and wraps Receive, so each test speaks in commands, payloads
 * and milliseconds since power-on. The cases cover log-in and password, block reads and writes,
 * status and the modem's steps, restart into the bootloader and firmware upload, and the options
 * that lose frames, drop, glue, delay or hold acknowledgements, silence commands or spoil sums.
 * Each simulator's state carries from one call to the next, so the order of calls within a test
 * matters.
 */
#include "sim/controller.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "config/status_reply.h"
#include "sim_test_support.h"

namespace alvo::sim {
namespace {

using test::RepliesIn;
using test::Request;
using test::TReply;

// Every time in the fixture is an offset from this instant, so Millis(0) is the moment the
// simulator was switched on.
constexpr TimePoint kPowerOn{std::chrono::hours(1)};

template <typename Change>
TControllerOptions Options(Change change) {
  TControllerOptions o;
  change(o);
  return o;
}

class ControllerTest : public ::testing::Test {
 protected:
  // Records are always turned on here, because FrameLog, ChunkLog and DisturbanceLog throw when
  // they were not kept from construction.
  explicit ControllerTest(TControllerOptions options = {}) : sim(Recorded(options), kPowerOn) {}
  static TControllerOptions Recorded(TControllerOptions options) {
    options.keepRecords = true;
    return options;
  }

  // Returns the raw writes, so a test can see acknowledgements and empty answers that RepliesIn
  // would not turn into replies.
  std::vector<TSimWrite> Ask(std::uint8_t command, const Bytes& payload, Millis at = Millis(0)) {
    return sim.Receive(Request(command, payload), kPowerOn + at);
  }
  std::vector<TReply> Replies(std::uint8_t command, const Bytes& payload, Millis at = Millis(0)) {
    return RepliesIn(Ask(command, payload, at));
  }
  Bytes Status(Millis at) {
    const auto r = Replies(cmdStatus, "G", at);
    // A status request must draw exactly one reply; an empty payload is returned rather than
    // reading a missing element.
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? Bytes() : r[0].payload;
  }
  // A restart request draws no write at all in the plain setup.
  void Restart(Millis at) { EXPECT_TRUE(Ask(cmdRestart, "B", at).empty()); }
  std::vector<TSimWrite> Block(int number, char fill, Millis at) {
    // The payload is one byte of block number and 128 bytes of fill, 129 bytes in all.
    return Ask(cmdFirmwareBlock, Bytes(1, static_cast<char>(number)) + Bytes(128, fill), at);
  }

  TSimController sim;
};

TEST_F(ControllerTest, LoginTellsAcceptedOrRejectedWithTheVersion) {
  // A wrong or empty password is answered "N" and the right one "T", each followed by the version
  // character, '3' unless the options change it.
  EXPECT_EQ(Replies(cmdLogin, "1234"), (std::vector<TReply>{{1, "N3"}}));
  EXPECT_FALSE(sim.LoggedIn());
  EXPECT_EQ(Replies(cmdLogin, ""), (std::vector<TReply>{{1, "N3"}}));
  EXPECT_EQ(Replies(cmdLogin, "5927"), (std::vector<TReply>{{1, "T3"}}));
  EXPECT_TRUE(sim.LoggedIn());
  EXPECT_EQ(Replies(cmdLogout, "W"), (std::vector<TReply>{{2, ""}}));
  EXPECT_FALSE(sim.LoggedIn());
}

TEST_F(ControllerTest, NewPasswordIsInForceForTheNextLogin) {
  // Setting a password needs no log-in first, and the old one stops working at once.
  EXPECT_EQ(Replies(cmdSetPassword, "1111"), (std::vector<TReply>{{3, ""}}));
  EXPECT_EQ(sim.Password(), "1111");
  EXPECT_EQ(Replies(cmdLogin, "5927"), (std::vector<TReply>{{1, "N3"}}));
  EXPECT_EQ(Replies(cmdLogin, "1111"), (std::vector<TReply>{{1, "T3"}}));
}

TEST_F(ControllerTest, OptionsSetPasswordAndVersion) {
  TSimController other(Options([](auto& o) {
                         o.password = "0042";
                         o.versionChar = '7';
                       }),
                       kPowerOn);
  // The changed password and version character both show in a single accepted log-in.
  EXPECT_EQ(RepliesIn(other.Receive(Request(cmdLogin, "0042"), kPowerOn)), (std::vector<TReply>{{1, "T7"}}));
}

TEST_F(ControllerTest, PowerUpBlocksLookReal) {
  const struct {
    int block;
    Bytes contents;
  } cases[] = {
      // Texts as the firmware keeps them, each with its terminator.
      {1, Bytes("5927\0", 5)},
      {2, Bytes("+48501200777\0", 13)},
      {7, Bytes("Wej\x9C" "cie 1 OK") + '\0'},
      {12, Bytes("Alarm wej\x9C" "cie 1") + '\0'},
      {17, Bytes("ZAL1\0", 5)},
      {19, Bytes("WYL1\0", 5)},
      {26, BytesOf({0x08, 10, 5, 5, 5, 5, 5, 0x01, 24, 0, 0, 0, 0, 0x0F})},
      {39, BytesOf({130, 136, 130, 136, 0, 0, 150, 105, 130, 136, 0, 30, 80})},
      {44, Bytes("?\0", 2)},
      {45, Bytes("Wilgotno\x9C\xE6 wysoka") + '\0'},
  };
  for (const auto& c : cases) {
    // The request and its reply carry the same read command number.
    EXPECT_EQ(Replies(ReadBlockCommand(c.block), "T"), (std::vector<TReply>{{ReadBlockCommand(c.block), c.contents}}))
        << "block " << c.block;
  }
  // Block 25 has a fixed length, and no block may be longer than one reply can carry.
  EXPECT_EQ(sim.Store().Block(25).size(), 22u);
  for (int k = 1; k <= kConfigBlockCount; ++k) EXPECT_LE(sim.Store().Block(k).size(), kMaxReplyLength) << k;
}

TEST_F(ControllerTest, WrittenBlockIsReadBack) {
  // The commands seen here follow ReadBlockCommand(n) = 2n + 2 and WriteBlockCommand(n) = 2n + 3:
  // block 3 writes with 9 and reads with 8, block 50 with 103 and 102.
  EXPECT_EQ(Replies(WriteBlockCommand(3), "+48123456789"), (std::vector<TReply>{{9, ""}}));
  // Kept as the firmware keeps a text: with its terminator.
  EXPECT_EQ(Replies(ReadBlockCommand(3), "T"), (std::vector<TReply>{{8, Bytes("+48123456789\0", 13)}}));
  // A text is cut at its first zero byte, so the bytes after it are not stored.
  EXPECT_EQ(Replies(WriteBlockCommand(3), Bytes("+4812\0junk", 10)), (std::vector<TReply>{{9, ""}}));
  EXPECT_EQ(sim.Store().Block(3), Bytes("+4812\0", 6));
  // The fixed layouts are kept as they came, zero bytes and all.
  const Bytes matrix(22, '\0');
  EXPECT_EQ(Replies(WriteBlockCommand(25), matrix), (std::vector<TReply>{{53, ""}}));
  EXPECT_EQ(sim.Store().Block(25), matrix);

  // 101 is block 49's write while no upload runs.
  EXPECT_EQ(Replies(101, "abc"), (std::vector<TReply>{{101, ""}}));
  // 100 is ReadBlockCommand(49), the matching read.
  EXPECT_EQ(Replies(100, "T"), (std::vector<TReply>{{100, Bytes("abc\0", 4)}}));

  // An empty write is kept as a lone terminator.
  EXPECT_EQ(Replies(WriteBlockCommand(50), ""), (std::vector<TReply>{{103, ""}}));
  EXPECT_EQ(Replies(ReadBlockCommand(50), "T"), (std::vector<TReply>{{102, Bytes(1, '\0')}}));
}

TEST_F(ControllerTest, OverlongWriteIsKeptUpToWhatAReplyCarries) {
  // 99 bytes of the text and its terminator.
  Ask(WriteBlockCommand(7), Bytes(200, 'x'));
  // Of 200 written bytes, 99 come back, followed by the terminator.
  EXPECT_EQ(Replies(ReadBlockCommand(7), "T"), (std::vector<TReply>{{16, Bytes(99, 'x') + '\0'}}));
}

TEST_F(ControllerTest, UnknownCommandsGetNoAnswer) {
  // 104 lies just past block 50's write, 103, and 252 just below the status command, 253.
  for (std::uint8_t c : {0, 104, 200, 252}) EXPECT_TRUE(Ask(c, "x").empty()) << int(c);
}

TEST_F(ControllerTest, FixedRepliesReplaceTheAnswerOrAnswerAnUnknownCommand) {
  TControllerOptions o = sim.Options();
  // A fixed reply keeps the request's command number and replaces only the payload.
  o.fixedReplies = {{cmdLogin, "T"}, {200, "xyz"}};
  sim.SetOptions(o);
  EXPECT_EQ(Replies(cmdLogin, "5927"), (std::vector<TReply>{{cmdLogin, "T"}}));
  EXPECT_TRUE(sim.LoggedIn()) << "the frame is still acted on";
  EXPECT_EQ(Replies(200, ""), (std::vector<TReply>{{200, "xyz"}}));
  EXPECT_EQ(Replies(ReadBlockCommand(1), "T"), (std::vector<TReply>{{4, Bytes("5927\0", 5)}})) << "others unchanged";
}

TEST_F(ControllerTest, StatusIsEighteenBytesWithinTheirLayout) {
  const Bytes s = Status(Millis(0));
  ASSERT_EQ(s.size(), 18u);
  // Decoding is assumed to succeed; the byte checks below rely on the 18-byte length checked
  // above.
  const TStatusReply r = *DecodeStatusReply(s);
  EXPECT_EQ(r.ModemState, 0);     // modem just switched on
  EXPECT_EQ(r.SignalLevel, 99);   // no signal yet
  EXPECT_EQ(r.IoBits, 0x1F);      // inputs open, outputs off
  EXPECT_EQ(r.EventBits, 0x80);   // the F flag, nothing waiting
  EXPECT_NEAR(r.DcVoltage, 125, 2);
  EXPECT_NEAR(r.ExtVoltage, 158, 4);
  EXPECT_NEAR(r.T1Raw, 224, 2);   // about +4,6
  EXPECT_NEAR(r.T2Raw, 230, 4);   // about +6,1
  EXPECT_NEAR(r.HumidityRaw, 555, 10);
  EXPECT_NEAR(r.T3Raw, 52, 3);
  // All within the power-up limits: T1 to T3 from +2 to +8, the supplies above 15,0 V and 10,5 V.
  EXPECT_EQ(r.ReadingStates, 0x5D);
  EXPECT_EQ(r.HumidityState, 1);
}

TEST_F(ControllerTest, ModemWorksThroughItsStatesToConnected) {
  int last = -1;
  // Polled every 100 ms for 7 s: the state never goes back, stays at most 19, and reports signal
  // 99 until it reaches 17.
  for (int ms = 0; ms <= 7000; ms += 100) {
    const Bytes s = Status(Millis(ms));
    // Byte 2 is the modem state and byte 3 the signal level, as the decoded fields in the test
    // above show.
    const int state = ByteAt(s, 2);
    EXPECT_GE(state, last) << ms;
    EXPECT_LE(state, 19) << ms;
    if (state < 17) EXPECT_EQ(ByteAt(s, 3), 99) << ms;
    else EXPECT_LE(ByteAt(s, 3), 31) << ms << " a modem's signal level";
    last = state;
  }
  EXPECT_EQ(last, 19);
  // At 1501 ms the modem has taken five steps of 300 ms each.
  EXPECT_EQ(ByteAt(Status(Millis(300 * 5 + 1)), 2), 5);
}

TEST_F(ControllerTest, CountersGrowOnceConnectedAndResetWithoutAnAnswer) {
  // 400 polls one second apart starting at 10 s, well after the modem is connected, give the
  // counters time to grow.
  for (int i = 0; i < 400; ++i) Status(Millis(10'000 + i * 1000));
  const Bytes grown = Status(Millis(500'000));
  EXPECT_GT(ByteAt(grown, 4), 0);
  EXPECT_LE(ByteAt(grown, 4), 10);  // stops at the daily SMS limit of the options block
  EXPECT_LE(ByteAt(grown, 5), 5);

  // Resetting the counters is not answered; the next status shows both at zero.
  EXPECT_TRUE(Ask(cmdResetCounters, "G", Millis(500'001)).empty());
  const Bytes reset = Status(Millis(500'002));
  EXPECT_EQ(ByteAt(reset, 4), 0);
  EXPECT_EQ(ByteAt(reset, 5), 0);
}

TEST_F(ControllerTest, RestartSendsNothingAndStartsTheModemAgain) {
  // Ten seconds after power-on the modem has reached its last state, 19.
  EXPECT_EQ(ByteAt(Status(Millis(10'000)), 2), 19);
  Replies(cmdLogin, "5927", Millis(10'001));
  Restart(Millis(10'100));
  EXPECT_FALSE(sim.LoggedIn());
  // The bootloader waits 2500 ms after the restart: it is still running 1 ms before that and hands
  // over exactly at it.
  EXPECT_EQ(sim.Mode(kPowerOn + Millis(10'100 + 2499)), TControllerMode::cmBootloader);
  EXPECT_EQ(sim.Mode(kPowerOn + Millis(10'100 + 2500)), TControllerMode::cmNormal);
  // Booted when the window ran out: four steps later.
  EXPECT_EQ(ByteAt(Status(Millis(10'100 + 2500 + 1200)), 2), 4);
}

TEST_F(ControllerTest, AnyOtherFrameInTheBootloaderBootsAndIsAnswered) {
  Restart(Millis(1000));
  // The status frame ends the bootloader at once, so the reply comes from the firmware, whose
  // modem is back at state 0.
  const auto r = Replies(cmdStatus, "G", Millis(1100));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].command, cmdStatus);
  EXPECT_EQ(ByteAt(r[0].payload, 2), 0);
  EXPECT_EQ(sim.Mode(kPowerOn + Millis(1100)), TControllerMode::cmNormal);
  // Both the restart and the status frame are logged; the status frame is marked with the mode it
  // arrived in.
  ASSERT_EQ(sim.FrameLog().size(), 2u);
  EXPECT_EQ(sim.FrameLog()[1].mode, TControllerMode::cmBootloader);
}

TEST_F(ControllerTest, BootloaderAcknowledgesBlocksAloneAndKeepsTheImage) {
  Restart(Millis(0));
  for (int n = 0; n < 3; ++n) {
    // Well past the window: a block keeps the bootloader waiting for "K".
    const auto writes = Block(n, static_cast<char>('a' + n), Millis(2000 + n * 3000));
    ASSERT_EQ(writes.size(), 1u) << n;
    EXPECT_EQ(writes[0].kind, TSimWrite::wkBootAck);
    EXPECT_EQ(writes[0].bytes, "!");
  }
  EXPECT_EQ(sim.Mode(kPowerOn + Millis(60'000)), TControllerMode::cmBootloader);
  // The end frame "K" is not answered, but it switches back to normal mode and counts one
  // completed upload.
  EXPECT_TRUE(Ask(cmdFirmwareEnd, "K", Millis(60'000)).empty());
  EXPECT_EQ(sim.Mode(kPowerOn + Millis(60'000)), TControllerMode::cmNormal);
  EXPECT_EQ(sim.FirmwareImage(), Bytes(128, 'a') + Bytes(128, 'b') + Bytes(128, 'c'));
  EXPECT_EQ(sim.FirmwareBlocks(), 3u);
  EXPECT_EQ(sim.CompletedUploads(), 1u);
  EXPECT_EQ(ByteAt(Status(Millis(60'100)), 2), 0);  // the new firmware starts its modem

  // The next upload starts a new image.
  Restart(Millis(70'000));
  // A single block after the new restart leaves only that block in the image.
  Block(0, 'z', Millis(70'100));
  EXPECT_EQ(sim.FirmwareImage(), Bytes(128, 'z'));
}

class DroppedAcks : public ControllerTest {
 protected:
  // With dropAcks at 1, block 0's first "!" is withheld; its resend replaces it in the image
  // instead of adding a second copy.
  DroppedAcks() : ControllerTest(Options([](auto& o) { o.dropAcks = 1; })) {}
};

TEST_F(DroppedAcks, ResentBlockReplacesItselfAndIsAcknowledged) {
  Restart(Millis(0));
  EXPECT_TRUE(Block(0, 'a', Millis(100)).empty());
  EXPECT_EQ(Block(0, 'a', Millis(1100)).size(), 1u);
  EXPECT_EQ(Block(1, 'b', Millis(1200)).size(), 1u);
  Ask(cmdFirmwareEnd, "K", Millis(1300));
  EXPECT_EQ(sim.FirmwareImage(), Bytes(128, 'a') + Bytes(128, 'b'));
}

class ChosenAcks : public ControllerTest {
 protected:
  ChosenAcks()
      : ControllerTest(Options([](auto& o) {
          // Places count every block received from 0, resends included: for "abbccd", places 1 and
          // 3 get no "!", and place 4 gets the glued "!.".
          o.dropAckAt = {1, 3};
          o.glueAckAt = {4};
        })) {}
};

TEST_F(ChosenAcks, AreDroppedOrGluedByTheirPlaceInTheLine) {
  Restart(Millis(0));
  const std::string blocks = "abbccd";  // a; b twice; c twice; d
  std::vector<TSimWrite::TKind> kinds;
  std::vector<Bytes> sent;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const int number = blocks[i] - 'a';
    const auto writes = Block(number, blocks[i], Millis(100 + 100 * static_cast<int>(i)));
    if (writes.empty()) {
      sent.push_back("");
      continue;
    }
    kinds.push_back(writes[0].kind);
    sent.push_back(writes[0].bytes);
  }
  // The four writes come at places 0, 2, 4 and 5, so kinds[2] is place 4's glued acknowledgement.
  EXPECT_EQ(sent, (std::vector<Bytes>{"!", "", "!", "", "!.", "!"}));
  EXPECT_EQ(kinds.size(), 4u);
  EXPECT_EQ(kinds[2], TSimWrite::wkGluedAck);
  Ask(cmdFirmwareEnd, "K", Millis(1000));
  EXPECT_EQ(sim.FirmwareImage(), Bytes(128, 'a') + Bytes(128, 'b') + Bytes(128, 'c') + Bytes(128, 'd'));
}

class LateAcks : public ControllerTest {
 protected:
  // A late "!" at places 1 and 3 is held and goes out just before the answer to the next block.
  LateAcks() : ControllerTest(Options([](auto& o) { o.lateAckAt = {1, 3}; })) {}
};

TEST_F(LateAcks, GoOutWithTheNextFrameBeforeItsOwnAnswer) {
  Restart(Millis(0));
  const std::string blocks = "abbcd";  // a; b twice, its first "!" late; c, its "!" late; d
  std::vector<std::vector<TSimWrite::TKind>> answers;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    std::vector<TSimWrite::TKind> kinds;
    for (const TSimWrite& w : Block(blocks[i] - 'a', blocks[i], Millis(100 + 100 * static_cast<int>(i)))) {
      EXPECT_EQ(w.bytes, "!");
      kinds.push_back(w.kind);
    }
    answers.push_back(kinds);
  }
  using K = std::vector<TSimWrite::TKind>;
  const K one{TSimWrite::wkBootAck};
  const K two{TSimWrite::wkBootAck, TSimWrite::wkBootAck};
  // Places 1 and 3 get nothing; places 2 and 4 each carry the held "!" and their own.
  EXPECT_EQ(answers, (std::vector<K>{one, {}, two, {}, two}));
  EXPECT_TRUE(Ask(cmdFirmwareEnd, "K", Millis(1000)).empty()) << "nothing was still held";
  EXPECT_EQ(sim.FirmwareImage(), Bytes(128, 'a') + Bytes(128, 'b') + Bytes(128, 'c') + Bytes(128, 'd'));
}

class HeldAcks : public ControllerTest {
 protected:
  // Places 1 and 2 are each held 1400 ms before their "!" goes out.
  HeldAcks() : ControllerTest(Options([](auto& o) { o.holdAckAt = {{1, Millis(1400)}, {2, Millis(1400)}}; })) {}
};

// Each "!" goes once its block is written, and the bootloader writes one
// block after the other: a block that comes in meanwhile waits for the writes
// before it, held or not.
TEST_F(HeldAcks, GoOutOnceTheirBlockAndTheOnesBeforeItAreWritten) {
  Restart(Millis(0));
  const struct {
    int number;
    char fill;
    int at;
    Millis delay;  // after the block came in
  } blocks[] = {
      {0, 'a', 100, Millis(0)},
      {1, 'b', 200, Millis(1400)},   // written until 1600
      {1, 'b', 1200, Millis(1800)},  // the copy, after the first: until 3000
      {2, 'c', 1300, Millis(1700)},  // at once, once the copy is written
      {3, 'd', 3100, Millis(0)},
  };
  for (const auto& b : blocks) {
    SCOPED_TRACE(b.at);
    const auto writes = Block(b.number, b.fill, Millis(b.at));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].kind, TSimWrite::wkBootAck);
    // The delay is counted from the block's arrival, for example 3000 - 1200 = 1800 ms for the
    // copy of block 1.
    EXPECT_EQ(writes[0].delay, b.delay);
  }
  Ask(cmdFirmwareEnd, "K", Millis(3200));
  EXPECT_EQ(sim.FirmwareImage(), Bytes(128, 'a') + Bytes(128, 'b') + Bytes(128, 'c') + Bytes(128, 'd'));
}

class LostFrames : public ControllerTest {
 protected:
  // Losses are counted per command from 0: the first log-in and the second firmware block never
  // reach the controller.
  LostFrames() : ControllerTest(Options([](auto& o) { o.lostFrames = {{cmdLogin, {0}}, {cmdFirmwareBlock, {1}}}; })) {}
};

// Counted by command, lost ones too; the controller never sees them.
TEST_F(LostFrames, NeverReachTheController) {
  EXPECT_TRUE(Ask(cmdLogin, "5927", Millis(0)).empty());
  EXPECT_FALSE(sim.LoggedIn());
  EXPECT_EQ(Replies(cmdLogin, "5927", Millis(100)), (std::vector<TReply>{{1, "T3"}}));
  Restart(Millis(200));
  EXPECT_EQ(Block(0, 'a', Millis(300)).size(), 1u);
  // The lost block leaves only block 0 written; its resend at 1400 ms is taken as new.
  EXPECT_TRUE(Block(1, 'b', Millis(400)).empty());
  EXPECT_EQ(sim.FirmwareBlocks(), 1u);
  EXPECT_EQ(Block(1, 'b', Millis(1400)).size(), 1u);
  EXPECT_EQ(Block(2, 'c', Millis(1500)).size(), 1u);
  EXPECT_EQ(sim.FirmwareImage(), Bytes(128, 'a') + Bytes(128, 'b') + Bytes(128, 'c'));
  std::vector<int> logged;
  for (const TReceivedFrame& f : sim.FrameLog()) logged.push_back(f.command);
  // The frame log shows one log-in and three blocks, without the two lost frames.
  EXPECT_EQ(logged, (std::vector<int>{cmdLogin, cmdRestart, cmdFirmwareBlock, cmdFirmwareBlock, cmdFirmwareBlock}));
}

class Silences : public ControllerTest {
 protected:
  Silences()
      : ControllerTest(Options([](auto& o) {
          // Status and block 1's write are silenced, and nothing at all is answered after five
          // frames.
          o.silentCommands = {cmdStatus, WriteBlockCommand(1)};
          o.silentAfter = 5;
        })) {}
};

TEST_F(Silences, ChosenCommandsAreActedOnButNotAnswered) {
  EXPECT_TRUE(Ask(cmdStatus, "G").empty());
  EXPECT_TRUE(Ask(WriteBlockCommand(1), "1234").empty());
  // Although silent, the write is still stored with its terminator.
  EXPECT_EQ(sim.Store().Block(1), Bytes("1234\0", 5));
  EXPECT_EQ(Replies(cmdLogin, "5927").size(), 1u);
}

TEST_F(Silences, NothingAfterTheChosenNumberOfFrames) {
  // Five log-ins are answered; from the sixth frame on, no command gets a reply.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Replies(cmdLogin, "5927").size(), 1u) << i;
  EXPECT_TRUE(Ask(cmdLogin, "5927").empty());
  EXPECT_TRUE(Ask(ReadBlockCommand(1), "T").empty());
}

TEST_F(ControllerTest, SilenceAndWrongSumsCanBeChangedWhileRunning) {
  TControllerOptions o = sim.Options();
  // Only log-in replies get a wrong sum; the frame still goes out as a single write.
  o.badSumCommands = {cmdLogin};
  sim.SetOptions(o);
  const auto writes = Ask(cmdLogin, "5927");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_TRUE(RepliesIn(writes).empty());  // the program's parser drops it
  Bytes fixed = writes[0].bytes;
  // Recomputing the last byte with FrameSum over the rest shows that only the sum byte was
  // spoiled.
  fixed.back() = static_cast<char>(FrameSum(std::string_view(fixed).substr(0, fixed.size() - 1)));
  EXPECT_EQ(test::ParseReplies({fixed}), (std::vector<TReply>{{1, "T3"}}));
  EXPECT_EQ(Replies(cmdLogout, "W").size(), 1u);  // other commands unharmed

  o.badSumCommands.clear();
  // With silentAfter at 0 the next log-in gets no answer, yet the frame is still handled.
  o.silentAfter = 0;
  sim.SetOptions(o);
  EXPECT_TRUE(Ask(cmdLogin, "5927").empty());
  EXPECT_EQ(sim.Password(), "5927");
}

TEST_F(ControllerTest, LogsEveryFrameAndEveryChunk) {
  const Bytes two = Request(cmdLogin, "5927") + Request(cmdStatus, "G");
  // The first five bytes are not a whole frame, so nothing is answered until the rest arrives.
  const auto writes = sim.Receive(two.substr(0, 5), kPowerOn + Millis(1));
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(sim.Receive(two.substr(5), kPowerOn + Millis(2)).size(), 2u);
  ASSERT_EQ(sim.FrameLog().size(), 2u);
  EXPECT_EQ(sim.FrameLog()[0].command, cmdLogin);
  EXPECT_EQ(sim.FrameLog()[0].payload, "5927");
  EXPECT_EQ(sim.FrameLog()[1].command, cmdStatus);
  // A frame is logged with the time of the chunk that completed it.
  EXPECT_EQ(sim.FrameLog()[1].time, kPowerOn + Millis(2));
  ASSERT_EQ(sim.ChunkLog().size(), 2u);
  // The chunk log keeps each read as it came, so joining its chunks gives back the sent bytes.
  EXPECT_EQ(sim.ChunkLog()[0].bytes + sim.ChunkLog()[1].bytes, two);
}

// Served for days, it keeps nothing of what it served; a test that reads a
// record it did not ask for is told so rather than shown an empty one.
TEST(ControllerRecords, NoneKeptUnlessAskedFor) {
  // Default options keep no records; each frame is instead appended to the vector that the caller
  // passes to Receive.
  TSimController sim({}, kPowerOn);
  std::vector<TReceivedFrame> frames;
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(RepliesIn(sim.Receive(Request(cmdStatus, "G"), kPowerOn + Millis(i), frames)).size(), 1u) << i;
  ASSERT_EQ(frames.size(), 1000u) << "each frame is still handed back";
  EXPECT_EQ(frames.back().command, cmdStatus);
  EXPECT_EQ(frames.back().time, kPowerOn + Millis(999));
  EXPECT_THROW(sim.FrameLog(), std::logic_error);
  EXPECT_THROW(sim.ChunkLog(), std::logic_error);
  EXPECT_THROW(sim.DisturbanceLog(), std::logic_error);

  TControllerOptions o = sim.Options();
  o.keepRecords = true;
  sim.SetOptions(o);
  // Turning records on after construction still leaves the logs unreadable.
  EXPECT_THROW(sim.FrameLog(), std::logic_error) << "fixed at construction: a record begun halfway would mislead";
}

}  // namespace
}  // namespace alvo::sim
