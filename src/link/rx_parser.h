#pragma once
// Assembles the controller's replies from the bytes the serial port delivers.
// One ParseRxBuffer call checks at most one reply; whatever follows a
// dispatched reply in the buffer is dropped with it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/bytes.h"

namespace alvo {

class RxParser {
 public:
  using FrameHandler = std::function<void(std::uint8_t command, const Bytes& payload)>;

  // Received bytes not yet consumed.
  Bytes RxBuffer;
  // True while a start byte has been found and its reply is being assembled.
  bool FrameStarted = false;
  // 1-based position of that start byte in RxBuffer.
  std::size_t FrameStart = 0;
  // The reply's Length byte once it has arrived, then the 1-based position of its Sum byte.
  std::size_t FrameEnd = 0;

  void Append(std::string_view bytes) { RxBuffer.append(bytes); }

  // For a complete reply with a good sum and a length of at most 100: empties
  // the buffer, then calls onFrame, which may append to this parser and parse
  // again (bytes that arrive while it runs belong to the next reply).
  void ParseRxBuffer(const FrameHandler& onFrame);

 private:
  void Reset();
};

}  // namespace alvo
