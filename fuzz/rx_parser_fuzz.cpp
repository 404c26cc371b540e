// Feeds the receive parser arbitrary bytes in arbitrary deliveries and checks
// what it dispatches and what it keeps; then builds a reply from the input
// and parses it back.
//
// Input: the first byte picks how the rest is cut into deliveries (and the
// command of the round-trip reply); the rest is the line's bytes.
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

void ParseInDeliveries(std::uint8_t mode, std::string_view line) {
  const std::size_t maxChunk = kMaxChunk[mode & 7];
  std::uint32_t rng = 0x9E3779B9u ^ (mode >> 3);
  alvo::RxParser parser;
  std::size_t given = 0;
  std::size_t pos = 0;
  while (pos < line.size()) {
    rng = rng * 1664525u + 1013904223u;
    const std::size_t left = line.size() - pos;
    const std::size_t size = maxChunk == SIZE_MAX ? left : std::min(left, 1 + (rng >> 8) % maxChunk);
    parser.Append(Bytes(line.substr(pos, size)));
    pos += size;
    given = pos;

    int dispatched = 0;
    parser.ParseRxBuffer([&](std::uint8_t command, const Bytes& payload) {
      ++dispatched;
      CHECK(payload.size() <= alvo::kMaxReplyLength);
      const auto wire = alvo::BuildFrame(alvo::kDeviceStart, command, payload);
      CHECK(wire.has_value());
      // The frame stands where the parser found it, sum included, and so in the input.
      CHECK(parser.FrameStarted);
      CHECK(parser.FrameStart >= 1 && parser.FrameStart - 1 + wire->size() <= parser.RxBuffer.size());
      CHECK(parser.RxBuffer.compare(parser.FrameStart - 1, wire->size(), *wire) == 0);
      CHECK(parser.FrameEnd == parser.FrameStart + payload.size() + 3);
      CHECK(line.substr(0, given).find(*wire) != std::string_view::npos);
    });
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
  alvo::RxParser parser;
  int dispatched = 0;
  // Behind junk of any length (the input without its "t"s), then byte by byte.
  Bytes junk(line);
  for (char& c : junk)
    if (static_cast<std::uint8_t>(c) == alvo::kDeviceStart) c = 'x';
  parser.Append(junk + wire->substr(0, 1));
  parser.ParseRxBuffer(nullptr);
  for (char c : wire->substr(1)) {
    parser.Append(Bytes(1, c));
    parser.ParseRxBuffer([&](std::uint8_t got, const Bytes& p) {
      ++dispatched;
      CHECK(got == command);
      CHECK(p == payload);
    });
  }
  CHECK(dispatched == 1);
  CHECK(parser.RxBuffer.empty());

  const auto sent = alvo::BuildFrame(alvo::kHostStart, command, Bytes(line));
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
