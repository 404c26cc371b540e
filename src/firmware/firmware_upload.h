#pragma once
// One run of the firmware upload: the controller restarted into its
// bootloader, then the picked file's payload in numbered 128-byte blocks,
// each acknowledged by a lone "!" within its ticks.
#include <chrono>
#include <optional>

#include "platform/bytes.h"

namespace alvo {

class TFboot;
class TMain;

class TFirmwareUpload {
 public:
  TFirmwareUpload(TMain& main, TFboot& dialog) : main_(main), dialog_(dialog) {}

  // From the warning to the completion or failure box and the pause after
  // it; true when the bootloader acknowledged every block and the end
  // command went out on a line still there.
  bool Run();

 private:
  // The restart command and the blind pause after it. False when the pause
  // really took too long (the program or the machine was stopped meanwhile):
  // the bootloader may have given up, and no block may follow.
  bool RestartIntoBootloader();
  // Sends one block and waits for its acknowledgement, sending it again while
  // the upload has resends left. False when it stays unanswered, or when the
  // line goes (whose loss the window reports).
  bool Acknowledged(const Bytes& blockPayload);
  // Takes the "!" of the earlier copies of a block sent more than once, given
  // how long after the block's first send its first "!" came; false when the
  // line goes.
  bool TakeCopiesAcks(int copies, std::chrono::milliseconds firstAckTook);
  enum class TAckWait { awAck, awTimeout, awLineGone };
  // Pumps until a lone "!" is the last thing received, ReplyTimeout has run
  // out or the line has gone.
  TAckWait AwaitAck();
  // The same, but for the real time given before ReplyTimeout is set.
  TAckWait AwaitAckAfter(std::chrono::milliseconds first);
  // One pass of those waits: its end when it has come.
  std::optional<TAckWait> PumpForAck();

  TMain& main_;
  TFboot& dialog_;
  int resendsLeft_ = 2;  // for the whole upload, not per block
  bool blockTaken_ = false;  // the bootloader has acknowledged a block
};

}  // namespace alvo
