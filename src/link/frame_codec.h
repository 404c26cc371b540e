#pragma once
// The serial frame both sides speak: start byte, command, payload length,
// payload, and the low 8 bits of the sum of everything before the sum byte.
// No escaping, no terminator, no sequence number.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/bytes.h"

namespace alvo {

inline constexpr std::uint8_t kHostStart = 'T';    // frames the program sends
inline constexpr std::uint8_t kDeviceStart = 't';  // frames the controller sends
// A reply with a longer payload is dropped by the receive parser.
inline constexpr std::size_t kMaxReplyLength = 100;
// Keeps the length byte exact; the largest real payload is a 129-byte firmware block.
inline constexpr std::size_t kMaxSentPayload = 252;
// Start, command and length before the payload, the sum after it.
inline constexpr std::size_t kFrameOverhead = 4;

// Whether a frame the program sends can carry a payload of this many bytes.
constexpr bool FitsSentFrame(std::size_t payloadSize) { return payloadSize <= kMaxSentPayload; }

// The low 8 bits of the sum of the bytes.
std::uint8_t FrameSum(std::string_view bytes);

struct TDeviceFrame {
  std::uint8_t Start = kHostStart;
  std::uint8_t Command = 0;
  std::uint8_t Length = 0;
  Bytes Payload;
  std::uint8_t Sum = 0;

  // Fills Length and Sum from the payload; empty when the payload does not fit.
  static std::optional<TDeviceFrame> Make(std::uint8_t start, std::uint8_t command, const Bytes& payload);

  // The bytes as they travel, Length and Sum as stored.
  Bytes WireBytes() const;
};

// The wire bytes of one frame; no frame for a payload over kMaxSentPayload.
std::optional<Bytes> BuildFrame(std::uint8_t start, std::uint8_t command, const Bytes& payload);

// Every command byte the program sends. Reading block k (1..50) is command
// 2k + 2, writing it the next odd command. While the controller runs its
// bootloader, 101 and 102 carry the firmware instead of block 49's write and
// block 50's read.
enum TDeviceCommand : std::uint8_t {
  cmdLogin = 1,
  cmdLogout = 2,
  cmdSetPassword = 3,
  cmdFirmwareBlock = 101,
  cmdFirmwareEnd = 102,
  cmdStatus = 253,
  cmdResetCounters = 254,
  cmdRestart = 255,
};

inline constexpr int kConfigBlockCount = 50;
inline constexpr std::uint8_t kFirstReadCommand = 4;
inline constexpr std::uint8_t kLastWriteCommand = 103;

// k is 1..50.
constexpr std::uint8_t ReadBlockCommand(int k) { return static_cast<std::uint8_t>(2 * k + 2); }
constexpr std::uint8_t WriteBlockCommand(int k) { return static_cast<std::uint8_t>(ReadBlockCommand(k) + 1); }
constexpr bool IsReadBlockCommand(std::uint8_t c) { return c >= kFirstReadCommand && c <= 102 && c % 2 == 0; }
constexpr bool IsWriteBlockCommand(std::uint8_t c) { return c >= 5 && c <= kLastWriteCommand && c % 2 == 1; }
// The block (1..50) that a read or write command addresses; 0 for any other command.
constexpr int BlockOfCommand(std::uint8_t c) {
  if (IsReadBlockCommand(c)) return (c - 2) / 2;
  if (IsWriteBlockCommand(c)) return (c - 3) / 2;
  return 0;
}

// The one-letter payloads; the controller gives them no meaning.
inline constexpr std::string_view kLogoutPayload = "W";
inline constexpr std::string_view kReadBlockPayload = "T";
inline constexpr std::string_view kStatusPayload = "G";
inline constexpr std::string_view kResetCountersPayload = "G";
inline constexpr std::string_view kRestartPayload = "B";
inline constexpr std::string_view kFirmwareEndPayload = "K";

// The bootloader's answer to each firmware block: this byte alone, outside any frame.
inline constexpr std::uint8_t kBootAck = '!';
inline constexpr std::size_t kFirmwareBlockBytes = 128;  // behind the block-number byte

// Waits per try, in 100 ms ticks. Block writes wait 10 or 60 ticks by block:
// that figure is a column of the configuration block table, not of this one.
inline constexpr std::uint16_t kReplyWait = 10;        // log-in, log-out, new password, status
inline constexpr std::uint16_t kReadBlockWait = 110;   // every block read
inline constexpr std::uint16_t kFirmwareAckWait = 10;  // each firmware block's acknowledgement

}  // namespace alvo
