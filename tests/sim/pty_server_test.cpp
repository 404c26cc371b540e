/*
 * Drives a TPtyServer through its slave pseudo-terminal the way the program would, using the test
 * support's TPtyClient to send request frames and read what comes back. It then checks the
 * server's logs and, through WithController, the controller's own state. Most tests start from
 * Instant() and change options either before building the server or, through the Set...Options
 * calls, while it serves. The frame observer runs on the thread that serves the line, so whatever
 * it touches is atomic or locked, and a sleep inside it holds that thread up.
 */
#include "sim/pty_server.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>
#include <stdexcept>

#include "sim_test_support.h"

namespace alvo::sim {
namespace {

using test::TPtyClient;
using test::TReply;

// Options most tests start from. keepRecords makes FrameLog and the other logs readable (without
// it they throw, as the first test checks). Unpaced output leaves out the per-byte line time that
// PacedReplyTakesTheLineTime measures.
TSimOptions Instant() {
  TSimOptions o;
  o.controller.keepRecords = true;
  o.line.paced = false;
  o.controller.bootWindow = Millis(400);
  return o;
}

// The longest any read waits. A test only spends this long when the expected bytes never come.
constexpr Millis kAnswerTime{500};

// As alvo-sim serves: each frame told to the observer, no record kept.
TEST(PtyServer, KeepsNoRecordsUnlessAskedFor) {
  // Atomic because the observer increments it on the serving thread while the test thread reads
  // it.
  std::atomic<int> told{0};
  TSimOptions o;
  o.line.paced = false;
  TPtyServer server(o);
  server.SetFrameObserver([&](const TReceivedFrame& frame) {
    if (frame.command == cmdStatus) ++told;
  });
  TPtyClient client(server.SlavePath());
  for (int i = 0; i < 200; ++i) {
    client.Send(cmdStatus, "G");
    // Awaiting each reply before the next send keeps one request in flight, so the 200 replies
    // cannot merge in a read.
    ASSERT_TRUE(client.AwaitReply(kAnswerTime).has_value()) << i;
  }
  // Checked without waiting: the observer is told before the reply is written, and every reply has
  // already been read.
  EXPECT_EQ(told, 200) << "told before its reply is written";
  // Default options keep no records, so each log accessor throws std::logic_error instead of
  // returning an empty log.
  EXPECT_THROW(server.FrameLog(), std::logic_error);
  EXPECT_THROW(server.ChunkLog(), std::logic_error);
  EXPECT_THROW(server.WriteLog(), std::logic_error);
  EXPECT_THROW(server.DisturbanceLog(), std::logic_error);
}

TEST(PtyServer, SlaveIsATerminalThatTheProgramOpensAgainAndAgain) {
  TPtyServer server(Instant());
  struct stat st {};
  // The slave path must exist and be a character device, as a real serial port would be.
  ASSERT_EQ(stat(server.SlavePath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  // Three clients in turn each open, log in and close, so closing the slave must not stop the
  // server answering the next open.
  for (int i = 0; i < 3; ++i) {
    TPtyClient client(server.SlavePath());
    client.Send(cmdLogin, "5927");
    EXPECT_EQ(client.AwaitReply(kAnswerTime), (TReply{1, "T3"})) << "open " << i;
  }
}

TEST(PtyServer, WrittenBlockReadsBackOverTheLine) {
  TPtyServer server(Instant());
  TPtyClient client(server.SlavePath());
  client.Send(WriteBlockCommand(3), "+48111222333");
  // A write is answered by command 9 with an empty payload.
  EXPECT_EQ(client.AwaitReply(kAnswerTime), (TReply{9, ""}));
  client.Send(ReadBlockCommand(3), "T");
  // 13 bytes come back: the 12 characters written plus a trailing zero byte.
  EXPECT_EQ(client.AwaitReply(kAnswerTime), (TReply{8, Bytes("+48111222333\0", 13)}));
  // WithController runs the lambda against the controller and returns its result, so the store can
  // be checked directly.
  EXPECT_EQ(server.WithController([](TSimController& c) { return c.Store().Block(3); }), Bytes("+48111222333\0", 13));

  // A block set straight in the store, not over the line, is what the next read over the line
  // returns. Here the expected payload has no trailing zero byte.
  server.WithController([](TSimController& c) { c.Store().SetBlock(4, "+48999"); });
  client.Send(ReadBlockCommand(4), "T");
  EXPECT_EQ(client.AwaitReply(kAnswerTime), (TReply{10, "+48999"}));
}

TEST(PtyServer, ModemStateAdvancesToConnectedOverTime) {
  TSimOptions o = Instant();
  // A 5 ms modem step lets the state climb to 19 long before the 3 s bound.
  o.controller.modemStep = Millis(5);
  TPtyServer server(o);
  TPtyClient client(server.SlavePath());
  int state = -1;
  const TimePoint until = Clock::now() + Millis(3000);
  // Polls until payload byte 2 reaches 19 or 3 s pass. Every reply must be an 18-byte status
  // payload, and byte 2 may never go down between polls.
  while (state < 19 && Clock::now() < until) {
    client.Send(cmdStatus, "G");
    const auto reply = client.AwaitReply(kAnswerTime);
    ASSERT_TRUE(reply.has_value());
    ASSERT_EQ(reply->command, cmdStatus);
    ASSERT_EQ(reply->payload.size(), 18u);
    EXPECT_GE(ByteAt(reply->payload, 2), state);
    state = ByteAt(reply->payload, 2);
  }
  EXPECT_EQ(state, 19);
}

TEST(PtyServer, BootloaderAcknowledgesEachBlockWithALoneByte) {
  TPtyServer server(Instant());
  TPtyClient client(server.SlavePath());
  // After this restart request, firmware blocks are acknowledged by a single "!" byte rather than
  // a reply frame.
  client.Send(cmdRestart, "B");
  for (int n = 0; n < 3; ++n) {
    // Payload is one byte holding n followed by 128 bytes of n. The index byte does not reach the
    // image.
    client.Send(cmdFirmwareBlock, Bytes(1, static_cast<char>(n)) + Bytes(128, static_cast<char>(n)));
    EXPECT_EQ(client.ReadBytes(1, kAnswerTime), std::vector<Bytes>{"!"}) << n;
  }
  // Nothing beyond the three acknowledgements, and nothing at all for the end of the upload.
  EXPECT_TRUE(client.ReadFor(Millis(20)).empty());
  client.Send(cmdFirmwareEnd, "K");
  EXPECT_TRUE(client.ReadFor(Millis(50)).empty());
  // However late the controller reads it.
  const TimePoint until = Clock::now() + kAnswerTime;
  while (server.FrameLog().back().command != cmdFirmwareEnd && Clock::now() < until) client.ReadFor(Millis(5));

  // Only the three "!" writes were made: neither the restart nor the end produced any bytes.
  for (const TWrittenChunk& w : server.WriteLog()) EXPECT_EQ(w.bytes, "!");
  EXPECT_EQ(server.WriteLog().size(), 3u);
  const auto [image, uploads] = server.WithController(
      [](TSimController& c) { return std::pair(c.FirmwareImage(), c.CompletedUploads()); });
  // The image is the three 128-byte data parts in block order, 384 bytes, and one upload counts as
  // completed.
  EXPECT_EQ(image, Bytes(128, '\0') + Bytes(128, '\1') + Bytes(128, '\2'));
  EXPECT_EQ(uploads, 1u);

  // After the upload ends, a status request again gets an ordinary status reply frame.
  client.Send(cmdStatus, "G");
  const auto reply = client.AwaitReply(kAnswerTime);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->command, cmdStatus);
}

TEST(PtyServer, DroppedAcknowledgementIsMadeGoodByTheResend) {
  TSimOptions o = Instant();
  // dropAcks = 1 withholds the first acknowledgement, which the 100 ms of silence confirms.
  o.controller.dropAcks = 1;
  TPtyServer server(o);
  TPtyClient client(server.SlavePath());
  client.Send(cmdRestart, "B");
  const Bytes block = Bytes(1, '\0') + Bytes(128, 'q');
  client.Send(cmdFirmwareBlock, block);
  EXPECT_TRUE(client.ReadFor(Millis(100)).empty());
  client.Send(cmdFirmwareBlock, block);
  EXPECT_EQ(client.ReadBytes(1, kAnswerTime), std::vector<Bytes>{"!"});
  client.Send(cmdFirmwareEnd, "K");
  client.ReadFor(Millis(20));
  // The resent block leaves exactly 128 'q' bytes in the image, not 256, so a repeated block is
  // not appended twice.
  EXPECT_EQ(server.WithController([](TSimController& c) { return c.FirmwareImage(); }), Bytes(128, 'q'));
}

TEST(PtyServer, BootWindowRunsOutIntoNormalRunning) {
  TSimOptions o = Instant();
  // A 50 ms boot window, short enough to wait out.
  o.controller.bootWindow = Millis(50);
  TPtyServer server(o);
  TPtyClient client(server.SlavePath());
  client.Send(cmdRestart, "B");
  // Past the window counted from when the controller had the restart, however
  // late it read it.
  const TimePoint until = Clock::now() + kAnswerTime;
  while (server.FrameLog().empty() && Clock::now() < until) client.ReadFor(Millis(5));
  // Only the restart has been logged. Its logged time, not the time the test sent it, is where the
  // window starts.
  ASSERT_EQ(server.FrameLog().size(), 1u);
  const TimePoint restarted = server.FrameLog()[0].time;
  while (Clock::now() <= restarted + o.controller.bootWindow) client.ReadFor(Millis(5));
  // Past the window 101 is block 49's write again.
  client.Send(cmdFirmwareBlock, "abc");
  EXPECT_EQ(client.AwaitReply(kAnswerTime), (TReply{101, ""}));
}

TEST(PtyServer, BehaviourChangesWhileRunning) {
  TPtyServer server(Instant());
  TPtyClient client(server.SlavePath());

  // ControllerOptions returns a copy; edits take effect only once passed to SetControllerOptions,
  // and they apply to later requests.
  TControllerOptions c = server.ControllerOptions();
  c.silentCommands = {cmdStatus};
  server.SetControllerOptions(c);
  client.Send(cmdStatus, "G");
  // A silent command gets no bytes at all within 100 ms.
  EXPECT_TRUE(client.ReadFor(Millis(100)).empty());

  c.silentCommands.clear();
  c.badSumCommands = {cmdLogin};
  server.SetControllerOptions(c);
  client.Send(cmdLogin, "5927");
  // The bad-sum login reply still sends its 6 bytes, but ParseReplies takes no frame from them.
  const auto reads = client.ReadBytes(6, kAnswerTime);
  EXPECT_FALSE(reads.empty());  // bytes came, but no reply the program would take
  EXPECT_TRUE(test::ParseReplies(reads).empty());

  // Clearing the list restores the normal login reply on the same open client.
  c.badSumCommands.clear();
  server.SetControllerOptions(c);
  client.Send(cmdLogin, "5927");
  EXPECT_EQ(client.AwaitReply(kAnswerTime), (TReply{1, "T3"}));
}

TEST(PtyServer, SplitRepliesAreWrittenByteByByte) {
  TPtyServer server(Instant());
  // With split set and a 2 ms gap, the 6-byte login reply is written as six one-byte writes.
  TLineOptions line = server.LineOptions();
  line.split = true;
  line.splitGap = Millis(2);
  server.SetLineOptions(line);
  TPtyClient client(server.SlavePath());
  client.Send(cmdLogin, "5927");
  EXPECT_EQ(client.AwaitReply(kAnswerTime), (TReply{1, "T3"}));
  const auto writes = server.WriteLog();
  EXPECT_EQ(writes.size(), 6u);
  for (const TWrittenChunk& w : writes) EXPECT_EQ(w.bytes.size(), 1u);
}

TEST(PtyServer, PacedReplyTakesTheLineTime) {
  TSimOptions o = Instant();
  // The paced status reply is 22 bytes: the 18-byte payload from the modem test plus the 4 bytes a
  // reply frame adds. The 6-byte reply to login with its 2-byte "T3" payload shows the same 4.
  o.line.paced = true;
  TPtyServer server(o);
  TPtyClient client(server.SlavePath());
  client.Send(cmdStatus, "G");
  const auto reply = client.AwaitReply(kAnswerTime);
  ASSERT_TRUE(reply.has_value());
  const auto writes = server.WriteLog();
  // ChunkLog holds the request bytes as received, and its first entry is the start of the measured
  // span. WriteLog holds what was written back.
  const auto chunks = server.ChunkLog();
  ASSERT_FALSE(writes.empty());
  ASSERT_FALSE(chunks.empty());
  // The request is in once its 5 bytes have gone over; the reply's 22 bytes
  // take their own time after that, and no byte is written before its time.
  EXPECT_GE(writes.back().time - chunks.front().time, 22 * TTransmitter::kByteTime - Millis(1));
  EXPECT_EQ(writes.size(), 22u) << "a byte a write";
}

// The serving thread held up with replies due, as a stopped simulator or a
// loaded machine holds it: they go on at 4800 baud from when it resumes, not
// in one piece, which the program would read as one reply.
TEST(PtyServer, AfterAHoldUpThePacedLineKeepsItsRate) {
  TSimOptions o = Instant();
  o.line.paced = true;
  TPtyServer server(o);
  // The observer sleeps 300 ms on the log-out frame, stalling the serving thread while the queued
  // status replies fall due.
  constexpr Millis kHoldUp{300};
  server.SetFrameObserver([&](const TReceivedFrame& frame) {
    if (frame.command == cmdLogout) std::this_thread::sleep_for(kHoldUp);
  });
  TPtyClient client(server.SlavePath());
  // The eight replies are queued by the time the log-out's frame holds the
  // thread up (it comes behind them), and fall due meanwhile.
  Bytes requests;
  for (int i = 0; i < 8; ++i) requests += test::Request(cmdStatus, "G");
  client.Write(requests + test::Request(cmdLogout, "W"));
  // Eight 22-byte status replies plus the 4-byte log-out reply: 8 * 22 + 4 = 180 bytes.
  constexpr std::size_t kReplyBytes = 8 * 22 + 4;
  std::size_t read = 0;
  // The 5 s bound leaves room for 180 paced bytes plus the 300 ms hold-up.
  for (const Bytes& b : client.ReadBytes(kReplyBytes, Millis(5000))) read += b.size();
  ASSERT_EQ(read, kReplyBytes);

  const auto writes = server.WriteLog();
  ASSERT_EQ(writes.size(), kReplyBytes) << "a byte a write";
  // Every gap, including the one across the hold-up, must be at least one byte time. Writes
  // flushed together after the stall would fail here.
  for (std::size_t i = 1; i < writes.size(); ++i)
    ASSERT_GE(writes[i].time - writes[i - 1].time, TTransmitter::kByteTime) << "write " << i;
}

TEST(PtyServer, DelayAndNoiseComeBeforeTheReply) {
  TSimOptions o = Instant();
  // A 120 ms reply delay and 10 noise bytes. The parser must still find the login reply behind the
  // noise.
  o.line.replyDelay = Millis(120);
  o.line.noiseBytes = 10;
  TPtyServer server(o);
  TPtyClient client(server.SlavePath());
  const TimePoint sent = Clock::now();
  client.Send(cmdLogin, "5927");
  EXPECT_EQ(client.AwaitReply(kAnswerTime), (TReply{1, "T3"}));
  EXPECT_GE(Clock::now() - sent, Millis(120));
  const auto writes = server.WriteLog();
  ASSERT_EQ(writes.size(), 1u);
  // Noise and reply go out in one write: 10 noise bytes plus the 6-byte reply makes 16.
  EXPECT_EQ(writes[0].bytes.size(), 10u + 6u);
}

TEST(PtyServer, LogsFramesAndChunksAndTellsTheObserver) {
  TPtyServer server(Instant());
  // The observer runs on the serving thread, so the vector is guarded and read under the same lock
  // at the end.
  std::mutex m;
  std::vector<int> observed;
  server.SetFrameObserver([&](const TReceivedFrame& f) {
    std::lock_guard lock(m);
    observed.push_back(f.command);
  });
  TPtyClient client(server.SlavePath());
  // Both requests go out in one write, so the server has to split frames out of a single chunk.
  client.Write(test::Request(cmdLogin, "5927") + test::Request(cmdLogout, "W"));
  // Both replies: the frames were logged and told before they were written.
  client.ReadBytes(6 + 4, kAnswerTime);
  const auto frames = server.FrameLog();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].payload, "5927");
  EXPECT_EQ(frames[1].command, cmdLogout);
  Bytes chunks;
  for (const TReceivedChunk& c : server.ChunkLog()) chunks += c.bytes;
  // However the reads were split into chunks, joined together they must equal exactly the bytes
  // the client wrote.
  EXPECT_EQ(chunks, test::Request(cmdLogin, "5927") + test::Request(cmdLogout, "W"));
  std::lock_guard lock(m);
  EXPECT_EQ(observed, (std::vector<int>{cmdLogin, cmdLogout}));
}

}  // namespace
}  // namespace alvo::sim
