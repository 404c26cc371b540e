/*
 * Runs the simulated controller. Bytes from the line go through the host frame scanner, and each
 * complete frame may be dropped as lost on the line; otherwise it is logged and answered by either
 * the bootloader or the normal firmware. The answer is then reshaped by the misbehaviour options
 * and returned as writes. The switch from bootloader to firmware happens lazily in Settle, which
 * each frame and each Mode call run. The records grow only with keepRecords on. The line reports
 * the fate of disturbed replies through NoteWritten and NoteLost, using the indices carried in
 * TSimWrite::disturbance.
 */
#include "sim/controller.h"

#include <algorithm>
#include <stdexcept>

namespace alvo::sim {

namespace {

// BuildFrame's result is dereferenced directly, so any payload passed here must be one it can
// frame.
TSimWrite ReplyFrame(std::uint8_t command, const Bytes& payload) {
  return {TSimWrite::wkReply, *BuildFrame(kDeviceStart, command, payload)};
}

}  // namespace

// password_ is copied from the options once and then kept apart from them, so SetOptions does not
// change it. The dice exist only while a poor line is configured.
TSimController::TSimController(TControllerOptions options, TimePoint powerOn)
    : options_(std::move(options)), password_(options_.password), status_(powerOn, options_.modemStep) {
  status_.SetSteady(options_.steadyStatus);
  if (options_.poorLine) dice_.emplace(*options_.poorLine);
}

void TSimController::SetOptions(const TControllerOptions& options) {
  // The same poor line keeps its generator; another one starts from its seed.
  if (options.poorLine != options_.poorLine) {
    dice_.reset();
    if (options.poorLine) dice_.emplace(*options.poorLine);
  }
  // keepRecords is restored after the copy, so the record accessors behave as they did from
  // construction.
  const bool keepRecords = options_.keepRecords;
  options_ = options;
  options_.keepRecords = keepRecords;
  status_.SetModemStep(options_.modemStep);
  status_.SetSteady(options_.steadyStatus);
}

// Each chunk is logged as it came, before scanning, so the chunk log also holds bytes that
// complete no frame. Frames found in one chunk are handled in order and their writes are joined. A
// lost frame is neither logged nor added to frames.
std::vector<TSimWrite> TSimController::Receive(const Bytes& bytes, TimePoint now,
                                               std::vector<TReceivedFrame>& frames) {
  if (options_.keepRecords) chunkLog_.push_back({now, bytes});
  std::vector<TSimWrite> writes;
  for (const TDeviceFrame& frame : scanner_.Feed(bytes, now)) {
    if (Lost(frame)) continue;
    // Mode settles first, so a frame arriving after the boot window is recorded as found in normal
    // mode.
    frames.push_back({now, frame.Command, frame.Payload, Mode(now)});
    if (options_.keepRecords) frameLog_.push_back(frames.back());
    for (TSimWrite& w : HandleFrame(frame, now)) writes.push_back(std::move(w));
  }
  return writes;
}

std::vector<TSimWrite> TSimController::Receive(const Bytes& bytes, TimePoint now) {
  std::vector<TReceivedFrame> frames;
  return Receive(bytes, now, frames);
}

// Every frame is counted per command, lost ones included, so lostFrames indices count frames as
// sent. Example: with lostFrames {10: {1}}, the second frame of command 10 is dropped and the
// third is handled.
bool TSimController::Lost(const TDeviceFrame& frame) {
  const unsigned n = framesOf_[frame.Command]++;
  const auto lost = options_.lostFrames.find(frame.Command);
  return lost != options_.lostFrames.end() && lost->second.count(n) > 0;
}

TControllerMode TSimController::Mode(TimePoint now) {
  Settle(now);
  return mode_;
}

// A bootloader that got no block within its window starts the firmware.
void TSimController::Settle(TimePoint now) {
  // The boot is dated at the end of the window, not at now. Example: after a restart at t=0 with a
  // 2500 ms window, the next frame at 4 s boots the firmware as of 2.5 s. Once a block has
  // arrived, only the end command or a frame unrelated to the upload leaves the bootloader.
  if (mode_ == TControllerMode::cmBootloader && imageBlocks_ == 0 && now - restartedAt_ >= options_.bootWindow)
    BootNormally(restartedAt_ + options_.bootWindow);
}

void TSimController::BootNormally(TimePoint at) {
  mode_ = TControllerMode::cmNormal;
  status_.Boot(at);
}

std::vector<TSimWrite> TSimController::HandleFrame(const TDeviceFrame& frame, TimePoint now) {
  Settle(now);
  // Counted before Shape reads it for silentAfter: with silentAfter 2, the third frame is the
  // first one left unanswered.
  ++framesReceived_;
  std::vector<TSimWrite> writes = Shape(Respond(frame, now), frame, now);
  // On a poor line, a restart also resets the dice and appends a wkRestart after the other writes,
  // so the line drops the replies it has not begun.
  if (dice_ && frame.Command == cmdRestart) {
    dice_->Restart();
    writes.push_back({TSimWrite::wkRestart, ""});
  }
  return writes;
}

std::vector<TSimWrite> TSimController::Respond(const TDeviceFrame& frame, TimePoint now) {
  if (mode_ == TControllerMode::cmBootloader) {
    if (frame.Command == cmdFirmwareBlock || frame.Command == cmdFirmwareEnd) return RespondInBootloader(frame, now);
    BootNormally(now);  // anything else: the bootloader gives way and the firmware takes the frame
  }
  return RespondNormally(frame, now);
}

std::vector<TSimWrite> TSimController::RespondInBootloader(const TDeviceFrame& frame, TimePoint now) {
  if (frame.Command == cmdFirmwareEnd) {
    // An end command with no block since the restart boots the firmware without counting an
    // upload, and image_ keeps the previous upload's bytes.
    if (imageBlocks_ > 0) ++completedUploads_;
    BootNormally(now);
    return {};
  }
  // An empty block is ignored and gets no acknowledgement.
  if (frame.Payload.empty()) return {};
  if (imageBlocks_ == 0) image_.clear();
  const int number = ByteAt(frame.Payload, 0);
  const Bytes data = frame.Payload.substr(1);
  // A block sent again because its acknowledgement was lost replaces itself.
  if (imageBlocks_ > 0 && number == lastBlockNumber_ && image_.size() >= data.size()) {
    image_.replace(image_.size() - data.size(), data.size(), data);
  } else {
    image_ += data;
    ++imageBlocks_;
  }
  lastBlockNumber_ = number;
  return {{TSimWrite::wkBootAck, Bytes(1, static_cast<char>(kBootAck))}};
}

std::vector<TSimWrite> TSimController::RespondNormally(const TDeviceFrame& frame, TimePoint now) {
  const std::uint8_t c = frame.Command;
  switch (c) {
    case cmdLogin: {
      // Only an exact byte match logs in; a failed attempt logs out. The reply carries T or N,
      // with the version character either way.
      loggedIn_ = frame.Payload == password_;
      return {ReplyFrame(c, Bytes{loggedIn_ ? 'T' : 'N', options_.versionChar})};
    }
    case cmdLogout:
      loggedIn_ = false;
      return {ReplyFrame(c, "")};
    case cmdSetPassword:
      password_ = frame.Payload;
      return {ReplyFrame(c, "")};
    case cmdStatus:
      return {ReplyFrame(c, status_.Reply(now, {store_.Limits(), store_.SmsLimit(), store_.CallLimit()}))};
    case cmdResetCounters:
      status_.ResetCounters();
      return {};
    // Resets the upload bookkeeping but keeps image_ until the first new block arrives; no reply
    // is sent.
    case cmdRestart:
      loggedIn_ = false;
      mode_ = TControllerMode::cmBootloader;
      restartedAt_ = now;
      imageBlocks_ = 0;
      lastBlockNumber_ = -1;
      return {};
    default:
      break;
  }
  if (IsReadBlockCommand(c)) return {ReplyFrame(c, store_.Block(BlockOfCommand(c)))};
  if (IsWriteBlockCommand(c)) {
    store_.WriteBlock(BlockOfCommand(c), frame.Payload);
    return {ReplyFrame(c, "")};
  }
  return {};  // a command this firmware does not know
}

void TSimController::ExpectRecords() const {
  if (!options_.keepRecords) throw std::logic_error("the simulated controller keeps no records: set keepRecords");
}

const std::vector<TReceivedFrame>& TSimController::FrameLog() const {
  ExpectRecords();
  return frameLog_;
}

const std::vector<TReceivedChunk>& TSimController::ChunkLog() const {
  ExpectRecords();
  return chunkLog_;
}

const std::vector<TDisturbance>& TSimController::DisturbanceLog() const {
  ExpectRecords();
  return disturbances_;
}

// firstWrite keeps the earliest report and lastWrite the latest, so a doubled reply spans both
// copies. at() throws for an index never handed out.
void TSimController::NoteWritten(std::size_t entry, TimePoint at) {
  TDisturbance& e = disturbances_.at(entry);
  if (!e.firstWrite) e.firstWrite = at;
  e.lastWrite = at;
}

// A doubled reply whose first copy went out is not lost.
void TSimController::NoteLost(std::size_t entry) {
  TDisturbance& e = disturbances_.at(entry);
  if (!e.firstWrite) e.fate = TDisturbance::dfLostInRestart;
}

// The behaviour options that make the controller misbehave.
std::vector<TSimWrite> TSimController::Shape(std::vector<TSimWrite> writes, const TDeviceFrame& frame,
                                             TimePoint now) {
  const std::uint8_t command = frame.Command;
  std::vector<TSimWrite> shaped;
  // Due before this frame came, so it goes out first, whatever this frame gets.
  if (lateAck_) {
    shaped.push_back(std::move(*lateAck_));
    lateAck_.reset();
  }
  // A silenced frame returns before acks_ is advanced, so its acknowledgement takes no index in
  // the acknowledgement options. A held late acknowledgement still goes out.
  const bool silent = options_.silentCommands.count(command) > 0 ||
                      (options_.silentAfter && framesReceived_ > *options_.silentAfter);
  if (silent) return shaped;
  if (const auto fixed = options_.fixedReplies.find(command); fixed != options_.fixedReplies.end()) {
    std::erase_if(writes, [](const TSimWrite& w) { return w.kind == TSimWrite::wkReply; });
    writes.push_back(ReplyFrame(command, fixed->second));
  }
  for (TSimWrite& w : writes) {
    if (w.kind == TSimWrite::wkBootAck) {
      const unsigned ack = acks_++;
      // Written, and so acknowledged, only once the blocks before it are.
      const auto hold = options_.holdAckAt.find(ack);
      // Models the bootloader's write queue: each block finishes no earlier than now and after the
      // block before it, plus its hold. Example: acknowledgement 0 is held 1000 ms at t=0, giving
      // 1 s; a block at 0.2 s with no hold also finishes at 1 s, so its delay is 800 ms. Dropped
      // acknowledgements advance the queue too.
      writtenUntil_ = std::max(writtenUntil_, now) + (hold != options_.holdAckAt.end() ? hold->second : Millis(0));
      if (ack < options_.dropAcks || options_.dropAckAt.count(ack) > 0) continue;
      // Rounded up, so the acknowledgement never goes out before its block is written.
      w.delay = std::chrono::ceil<Millis>(writtenUntil_ - now);
      if (options_.glueAckAt.count(ack) > 0) {
        w.kind = TSimWrite::wkGluedAck;
        w.bytes += '.';
      }
      if (options_.lateAckAt.count(ack) > 0) {
        // It goes out at the head of the next frame's writes and keeps the delay computed here.
        lateAck_ = std::move(w);
        continue;
      }
    }
    if (w.kind == TSimWrite::wkReply && options_.badSumCommands.count(command) > 0)
      w.bytes.back() = static_cast<char>(w.bytes.back() ^ 0x5A);
    if (w.kind == TSimWrite::wkReply && dice_) {
      Disturb(std::move(w), frame, now, shaped);
    } else {
      shaped.push_back(std::move(w));
    }
  }
  return shaped;
}

void TSimController::Disturb(TSimWrite reply, const TDeviceFrame& frame, TimePoint now,
                             std::vector<TSimWrite>& shaped) {
  // The dice can turn one reply into no writes, one write or two, and all of them carry the same
  // delay and disturbance index.
  TPoorLineDice::TOutcome outcome = dice_->Disturb(reply.bytes, frame, now);
  const Millis delay = outcome.entry.delay;
  // Without records the line has nothing to report back to.
  std::optional<std::size_t> entry;
  if (options_.keepRecords) {
    entry = disturbances_.size();
    // framesReceived_ already counts this frame, so subtracting one gives its zero-based index.
    outcome.entry.frame = framesReceived_ - 1;
    disturbances_.push_back(std::move(outcome.entry));
  }
  for (Bytes& bytes : outcome.writes) shaped.push_back({TSimWrite::wkReply, std::move(bytes), delay, entry});
}

}  // namespace alvo::sim
