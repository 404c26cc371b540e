#include "link/rx_parser.h"

#include <string_view>

#include "link/frame_codec.h"

namespace alvo {

// Positions are full-width: a reply anywhere in a long buffer is assembled
// like one at its start, and nothing can wrap into a wrong frame.
void RxParser::ParseRxBuffer(const FrameHandler& onFrame) {
  const std::size_t n = RxBuffer.size();
  if (FrameStarted && (FrameStart == 0 || FrameStart > n)) FrameStarted = false;  // buffer cut from outside
  if (!FrameStarted) {
    const std::size_t i = RxBuffer.find(static_cast<char>(kDeviceStart));
    if (i == Bytes::npos) {
      RxBuffer.clear();
      return;
    }
    FrameStart = i + 1;
    FrameStarted = true;
  }
  if (n - FrameStart < 2) return;  // Length not here yet

  const std::size_t length = ByteAt(RxBuffer, FrameStart + 1);
  FrameEnd = length;
  if (length > kMaxReplyLength) {
    RxBuffer.clear();
    FrameStarted = false;
    return;
  }
  FrameEnd = FrameStart + length + 3;
  if (n < FrameEnd) return;

  const std::string_view frame = std::string_view(RxBuffer).substr(FrameStart - 1, length + 3);
  if (FrameSum(frame) != ByteAt(RxBuffer, FrameEnd - 1)) {
    RxBuffer.clear();
    FrameStart = 0;
    FrameStarted = false;
    return;
  }

  const std::uint8_t command = ByteAt(RxBuffer, FrameStart);
  const Bytes payload = RxBuffer.substr(FrameStart + 2, length);
  // Left consistent before the handler runs: the handler may pump messages,
  // and bytes received meanwhile start a buffer of their own. A reply is
  // never dispatched twice, whatever the handler does.
  Reset();
  if (onFrame) onFrame(command, payload);
}

void RxParser::Reset() {
  RxBuffer.clear();
  FrameStart = 0;
  FrameStarted = false;
}

}  // namespace alvo
