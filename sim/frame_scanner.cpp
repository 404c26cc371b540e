/*
 * Cuts host frames out of a byte stream that may arrive in any pieces. Each Feed appends to
 * pending_, aligns on the start byte, waits for the length byte and then the whole frame, checks
 * the sum and hands back every complete frame. A bad candidate gives up only its start byte, so
 * the search resumes one byte later.
 */
#include "sim/frame_scanner.h"

namespace alvo::sim {

std::vector<TDeviceFrame> THostFrameScanner::Feed(std::string_view bytes, TimePoint now) {
  // lastByte_ moves only on a non-empty feed, so an empty Feed after the timeout also breaks a
  // stalled partial frame.
  if (!pending_.empty() && now - lastByte_ > kInterByteTimeout) {
    pending_.erase(0, 1);
    ++broken_;
  }
  if (!bytes.empty()) lastByte_ = now;
  pending_.append(bytes);

  std::vector<TDeviceFrame> frames;
  for (;;) {
    const std::size_t start = pending_.find(static_cast<char>(kHostStart));
    if (start == Bytes::npos) {
      pending_.clear();
      break;
    }
    pending_.erase(0, start);
    if (pending_.size() < 3) break;
    const std::size_t length = ByteAt(pending_, 2);
    if (length > kMaxSentPayload) {
      pending_.erase(0, 1);
      ++broken_;
      continue;
    }
    const std::size_t size = length + kFrameOverhead;
    if (pending_.size() < size) break;
    const std::string_view frame = std::string_view(pending_).substr(0, size);
    if (FrameSum(frame.substr(0, size - 1)) != ByteAt(pending_, size - 1)) {
      pending_.erase(0, 1);
      ++broken_;
      continue;
    }
    TDeviceFrame f;
    f.Start = kHostStart;
    f.Command = ByteAt(pending_, 1);
    f.Length = static_cast<std::uint8_t>(length);
    f.Payload = pending_.substr(3, length);
    f.Sum = ByteAt(pending_, size - 1);
    frames.push_back(std::move(f));
    pending_.erase(0, size);
  }
  return frames;
}

}  // namespace alvo::sim
