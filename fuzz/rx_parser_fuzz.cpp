// Feeds the receive parser arbitrary bytes in arbitrary deliveries and checks
// what it dispatches and what it keeps; then builds a reply from the input
// and parses it back.
//
// Input: the first byte picks how the rest is cut into deliveries (and the
// command of the round-trip reply); the rest is the line's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "link/frame_codec.h"
#include "link/rx_parser.h"

namespace {

using alvo::Bytes;

// Largest delivery for each setting of the low three bits: single bytes up to
// one delivery holding everything.
constexpr std::size_t kMaxChunk[8] = {1, 2, 3, 7, 16, 64, 300, SIZE_MAX};

// A parser as constructed, but keeping the buffer's memory of the last
// input: growing a fresh buffer to the input's length on every input costs
// more than the parsing itself under the sanitizers.
alvo::RxParser& FreshParser() {
  static alvo::RxParser parser;
  Bytes buffer = std::move(parser.RxBuffer);
  buffer.clear();
  parser = alvo::RxParser{};
  parser.RxBuffer = std::move(buffer);
  return parser;
}

void ParseInDeliveries(std::uint8_t mode, std::string_view line) {
  const std::size_t maxChunk = kMaxChunk[mode & 7];
  std::uint32_t rng = 0x9E3779B9u ^ (mode >> 3);
  alvo::RxParser& parser = FreshParser();
  std::size_t given = 0;
  int dispatched = 0;
  // The parser as each call found it: it is reset before its handler runs.
  static Bytes before;
  bool startedBefore = false;
  std::size_t startBefore = 0;
  // Made once: a handler built per delivery would allocate per byte.
  const alvo::RxParser::FrameHandler onFrame = [&](std::uint8_t command, const Bytes& payload) {
    ++dispatched;
    CHECK(payload.size() <= alvo::kMaxReplyLength);
    // Consistent before the handler runs, which may receive the next reply.
    CHECK(parser.RxBuffer.empty() && !parser.FrameStarted);
    // The frame stands where the parser found it, as the codec lays it out
    // (checked in place: building it per reply would allocate per few bytes),
    // and so in the input at the same place: the buffer is the input's tail.
    const std::size_t start =
        startedBefore ? startBefore : before.find(static_cast<char>(alvo::kDeviceStart)) + 1;
    const std::size_t size = payload.size() + alvo::kFrameOverhead;
    CHECK(start >= 1 && start - 1 + size <= before.size());
    const std::string_view frame = std::string_view(before).substr(start - 1, size);
    CHECK(static_cast<std::uint8_t>(frame[0]) == alvo::kDeviceStart);
    CHECK(static_cast<std::uint8_t>(frame[1]) == command);
    CHECK(static_cast<std::uint8_t>(frame[2]) == payload.size());
    CHECK(frame.substr(3, payload.size()) == payload);
    CHECK(static_cast<std::uint8_t>(frame.back()) == alvo::FrameSum(frame.substr(0, size - 1)));
    CHECK(parser.FrameEnd == start + payload.size() + 3);
    const std::size_t at = given - before.size() + start - 1;
    CHECK(line.substr(at, size) == frame);
  };
  std::size_t pos = 0;
  while (pos < line.size()) {
    rng = rng * 1664525u + 1013904223u;
    const std::size_t left = line.size() - pos;
    const std::size_t size = maxChunk == SIZE_MAX ? left : std::min(left, 1 + (rng >> 8) % maxChunk);
    parser.Append(line.substr(pos, size));
    pos += size;
    given = pos;

    dispatched = 0;
    before.assign(parser.RxBuffer);
    startedBefore = parser.FrameStarted;
    startBefore = parser.FrameStart;
    parser.ParseRxBuffer(onFrame);
    CHECK(dispatched <= 1);
    // What it keeps is always the tail of what it was given.
    CHECK(parser.RxBuffer.size() <= given);
    CHECK(line.substr(given - parser.RxBuffer.size(), parser.RxBuffer.size()) == parser.RxBuffer);
    if (dispatched == 1) CHECK(parser.RxBuffer.empty() && !parser.FrameStarted);
    if (parser.FrameStarted) {
      CHECK(parser.FrameStart >= 1 && parser.FrameStart <= parser.RxBuffer.size());
      CHECK(static_cast<std::uint8_t>(parser.RxBuffer[parser.FrameStart - 1]) == alvo::kDeviceStart);
    }
  }
}

void RoundTrip(std::uint8_t command, std::string_view line) {
  const Bytes payload(line.substr(0, alvo::kMaxReplyLength));
  const auto wire = alvo::BuildFrame(alvo::kDeviceStart, command, payload);
  CHECK(wire.has_value() && wire->size() == payload.size() + alvo::kFrameOverhead);
  alvo::RxParser& parser = FreshParser();
  int dispatched = 0;
  // Behind junk of any length (the input with an "x" for each "t"), then byte by byte.
  for (std::size_t from = 0; from < line.size();) {
    const std::size_t t = std::min(line.find(static_cast<char>(alvo::kDeviceStart), from), line.size());
    parser.Append(line.substr(from, t - from));
    if (t < line.size()) parser.Append("x");
    from = t + 1;
  }
  parser.Append(std::string_view(*wire).substr(0, 1));
  parser.ParseRxBuffer(nullptr);
  const alvo::RxParser::FrameHandler onFrame = [&](std::uint8_t got, const Bytes& p) {
    ++dispatched;
    CHECK(got == command);
    CHECK(p == payload);
  };
  for (const char& c : std::string_view(*wire).substr(1)) {
    parser.Append(std::string_view(&c, 1));
    parser.ParseRxBuffer(onFrame);
  }
  CHECK(dispatched == 1);
  CHECK(parser.RxBuffer.empty());

  // One byte over the limit is enough to tell.
  const auto sent = alvo::BuildFrame(alvo::kHostStart, command, Bytes(line.substr(0, alvo::kMaxSentPayload + 1)));
  CHECK(sent.has_value() == (line.size() <= alvo::kMaxSentPayload));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
  ParseInDeliveries(data[0], line);
  RoundTrip(data[0], line);
  return 0;
}
