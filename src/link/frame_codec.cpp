/*
 * Builds the bytes of a frame the program sends. Make refuses a payload over kMaxSentPayload and
 * fills Length and Sum, WireBytes lays the fields out in wire order, and BuildFrame chains the
 * two, giving no bytes when Make gives no frame.
 */
#include "link/frame_codec.h"

namespace alvo {

std::uint8_t FrameSum(std::string_view bytes) {
  std::uint8_t sum = 0;
  for (char c : bytes) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
  return sum;
}

std::optional<TDeviceFrame> TDeviceFrame::Make(std::uint8_t start, std::uint8_t command, const Bytes& payload) {
  if (!FitsSentFrame(payload.size())) return std::nullopt;
  TDeviceFrame frame;
  frame.Start = start;
  frame.Command = command;
  frame.Length = static_cast<std::uint8_t>(payload.size());
  frame.Payload = payload;
  // Each addition wraps to 8 bits, so the order does not matter: start 'T' (84), command 1, length
  // 1 and payload byte 5 give a sum of 91.
  frame.Sum = static_cast<std::uint8_t>(start + command + frame.Length + FrameSum(payload));
  return frame;
}

Bytes TDeviceFrame::WireBytes() const {
  Bytes wire;
  wire.reserve(Payload.size() + kFrameOverhead);
  wire.push_back(static_cast<char>(Start));
  wire.push_back(static_cast<char>(Command));
  wire.push_back(static_cast<char>(Length));
  wire += Payload;
  wire.push_back(static_cast<char>(Sum));
  return wire;
}

std::optional<Bytes> BuildFrame(std::uint8_t start, std::uint8_t command, const Bytes& payload) {
  const std::optional<TDeviceFrame> frame = TDeviceFrame::Make(start, command, payload);
  if (!frame) return std::nullopt;
  return frame->WireBytes();
}

}  // namespace alvo
