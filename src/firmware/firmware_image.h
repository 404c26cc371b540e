#pragma once
// A firmware file ("afw", the firmware bytes, an XOR byte) and the numbered
// 128-byte blocks its payload travels in to the bootloader.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

namespace alvo {

inline constexpr std::size_t kFirmwareMagicSize = 3;  // "afw"
inline constexpr std::size_t kBootBlockBytes = 128;
// The block number is one byte: at most 256 blocks.
inline constexpr std::size_t kMaxFirmwarePayload = 256 * kBootBlockBytes;
// Magic, at least one payload byte, check byte; and at most 256 blocks.
inline constexpr std::size_t kMinFirmwareFile = kFirmwareMagicSize + 1 + 1;
inline constexpr std::size_t kMaxFirmwareFile = kFirmwareMagicSize + kMaxFirmwarePayload + 1;

constexpr bool FirmwareFileSizeFits(std::uint64_t size) { return size >= kMinFirmwareFile && size <= kMaxFirmwareFile; }
constexpr std::size_t FirmwarePayloadSize(std::size_t fileSize) { return fileSize - kFirmwareMagicSize - 1; }

using TBootBlock = std::array<std::uint8_t, kBootBlockBytes>;

struct TBootBlockFill {
  TBootBlock bytes;
  std::size_t taken;  // payload bytes it carries
  bool last;          // it carries the payload's last byte
};

// The block that starts at `position` of the payload; past the payload's end
// it is filled with 0xFF.
TBootBlockFill FillBootBlock(const std::uint8_t* payload, std::size_t payloadSize, std::size_t position);

// The payload of one block frame: its number, then its 128 bytes.
Bytes BootBlockFramePayload(std::uint8_t number, const TBootBlock& block);

// The progress bar after a block: payload bytes sent against the whole file,
// magic and check byte included, so the last block shows just under 100.
constexpr int BootProgress(std::size_t payloadSent, std::size_t fileSize) {
  return fileSize == 0 ? 0 : static_cast<int>(payloadSent * 100 / fileSize);
}

}  // namespace alvo
