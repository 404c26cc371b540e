#pragma once
// The simulated ALVO controller's state machine: what it answers to each
// frame, its stored configuration, its live status and its bootloader. Pure:
// it is handed received bytes with the time they came and returns what to
// send; the line itself is TPtyServer's business.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "firmware/boot_clock.h"
#include "sim/block_store.h"
#include "sim/frame_scanner.h"
#include "sim/poor_line.h"
#include "sim/sim_clock.h"
#include "sim/status_model.h"

namespace alvo::sim {

struct TControllerOptions {
  Bytes password = "5927";  // the access password at power-up
  char versionChar = '3';   // shown by the program as version 1.<char>
  std::set<std::uint8_t> silentCommands;  // acted on but never answered
  std::optional<std::size_t> silentAfter;  // frames answered before it falls silent
  std::set<std::uint8_t> badSumCommands;   // replies sent with a wrong sum
  // Commands answered with this payload in place of the firmware's own answer
  // (acted on as usual), or answered at all where this firmware does not know them.
  std::map<std::uint8_t, Bytes> fixedReplies;
  unsigned dropAcks = 0;                   // first bootloader acknowledgements not sent
  // Acknowledgements counted from 0 for the controller's life: these are not
  // sent, and these go out glued to a stray byte (so that none arrives alone).
  std::set<unsigned> dropAckAt;
  std::set<unsigned> glueAckAt;
  // And these go out late: held until the next frame comes in, then sent just
  // before its answer, as from a bootloader still busy with its block when the
  // program gave up waiting and sent the block again.
  std::set<unsigned> lateAckAt;
  // And these go out this long after their block came in, as from a
  // bootloader slow to write it. It writes the blocks one after the other, so
  // a block that comes in meanwhile is written, and acknowledged, after it.
  std::map<unsigned, Millis> holdAckAt;
  // Frames lost on the line, as noise would break them: by command, these of
  // its frames (counted from 0 for the controller's life) never reach it.
  std::map<std::uint8_t, std::set<unsigned>> lostFrames;
  Millis bootWindow{kBootWindow};          // how long the bootloader waits for a first block
  Millis modemStep{300};                   // time per modem start-up state
  bool steadyStatus = false;               // the status stands still but for the modem's start-up
  // Replies of the normal firmware go out as on a poor long cable; bootloader
  // acknowledgements are left alone.
  std::optional<TPoorLine> poorLine;
  // Keep every frame, chunk, disturbance and write for a test to read. Off, a
  // simulator serving for days stays the same size. Fixed at construction.
  bool keepRecords = false;
};

enum class TControllerMode { cmNormal, cmBootloader };

// One thing to write to the line.
struct TSimWrite {
  // A glued acknowledgement is written in one piece with the byte after it.
  // A restart writes nothing: what the line has not begun to send is lost
  // (only on a poor line, the one thing that holds replies back that long).
  // Noise is bytes the line picks up by itself, nothing in front of them.
  enum TKind { wkReply, wkBootAck, wkGluedAck, wkRestart, wkNoise };
  TKind kind;
  Bytes bytes;
  Millis delay{0};  // held back this long after the frame came, on top of the line's own delay
  std::optional<std::size_t> disturbance{};  // its place in the disturbance log, where one is kept
};

struct TReceivedFrame {
  TimePoint time;
  std::uint8_t command;
  Bytes payload;
  TControllerMode mode;  // the mode it found the controller in
};

struct TReceivedChunk {
  TimePoint time;
  Bytes bytes;
};

class TSimController {
 public:
  explicit TSimController(TControllerOptions options = {}, TimePoint powerOn = Clock::now());

  const TControllerOptions& Options() const { return options_; }
  // Takes effect from the next frame; the password in force and keepRecords are kept.
  void SetOptions(const TControllerOptions& options);

  // Bytes from the line; the frames they completed are added to `frames`.
  std::vector<TSimWrite> Receive(const Bytes& bytes, TimePoint now, std::vector<TReceivedFrame>& frames);
  std::vector<TSimWrite> Receive(const Bytes& bytes, TimePoint now);

  TControllerMode Mode(TimePoint now);
  const Bytes& Password() const { return password_; }
  // As if the new-password command had been accepted.
  void SetPassword(const Bytes& password) { password_ = password; }
  bool LoggedIn() const { return loggedIn_; }

  TBlockStore& Store() { return store_; }
  const TBlockStore& Store() const { return store_; }
  TStatusModel& Status() { return status_; }

  // The firmware of the upload in progress or, after "K", of the last one.
  const Bytes& FirmwareImage() const { return image_; }
  std::size_t FirmwareBlocks() const { return imageBlocks_; }
  std::size_t CompletedUploads() const { return completedUploads_; }

  // The records throw std::logic_error unless keepRecords is on, as
  // ExpectRecords does: a test must not take an empty record for a quiet line.
  void ExpectRecords() const;
  const std::vector<TReceivedFrame>& FrameLog() const;
  const std::vector<TReceivedChunk>& ChunkLog() const;
  std::size_t BrokenFrames() const { return scanner_.BrokenFrames(); }

  // What became of each reply while the poor line was on.
  const std::vector<TDisturbance>& DisturbanceLog() const;
  // The line reports back: a write of the entry's reply went out, or a
  // restart lost it before it began.
  void NoteWritten(std::size_t entry, TimePoint at);
  void NoteLost(std::size_t entry);

 private:
  // Whether the line loses this frame before it reaches the controller.
  bool Lost(const TDeviceFrame& frame);
  // One frame as the scanner found it.
  std::vector<TSimWrite> HandleFrame(const TDeviceFrame& frame, TimePoint now);
  void Settle(TimePoint now);
  void BootNormally(TimePoint at);
  std::vector<TSimWrite> Respond(const TDeviceFrame& frame, TimePoint now);
  std::vector<TSimWrite> RespondNormally(const TDeviceFrame& frame, TimePoint now);
  std::vector<TSimWrite> RespondInBootloader(const TDeviceFrame& frame, TimePoint now);
  std::vector<TSimWrite> Shape(std::vector<TSimWrite> writes, const TDeviceFrame& frame, TimePoint now);
  void Disturb(TSimWrite reply, const TDeviceFrame& frame, TimePoint now, std::vector<TSimWrite>& shaped);

  TControllerOptions options_;
  Bytes password_;
  bool loggedIn_ = false;
  TControllerMode mode_ = TControllerMode::cmNormal;
  TimePoint restartedAt_{};
  TBlockStore store_;
  TStatusModel status_;
  THostFrameScanner scanner_;
  Bytes image_;
  std::size_t imageBlocks_ = 0;
  int lastBlockNumber_ = -1;
  std::size_t completedUploads_ = 0;
  std::size_t framesReceived_ = 0;
  unsigned acks_ = 0;  // acknowledgements due so far, sent or not
  TimePoint writtenUntil_{};  // the bootloader is busy with its blocks until then
  std::map<std::uint8_t, unsigned> framesOf_;  // received so far by command, lost ones too
  std::optional<TSimWrite> lateAck_;  // held until the next frame
  std::vector<TReceivedFrame> frameLog_;
  std::vector<TReceivedChunk> chunkLog_;
  std::optional<TPoorLineDice> dice_;
  std::vector<TDisturbance> disturbances_;
};

}  // namespace alvo::sim
