#pragma once
// The notification matrix: for each of the eleven alarm sources an SMS mask
// and a voice mask, one bit per telephone. The same 22 bytes travel as a
// configuration block and stand in a configuration file.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

namespace alvo {

inline constexpr std::size_t kNotifyMatrixBytes = 22;
inline constexpr int kMatrixTelephones = 8;

// One mask bit per telephone (1..8): bit 7 is telephone 1, bit 0 telephone 8.
using TNotifyTicks = std::array<std::array<bool, kMatrixTelephones>, kNotifyMatrixBytes>;

constexpr std::uint8_t TelephoneBit(int telephone) { return static_cast<std::uint8_t>(0x80u >> (telephone - 1)); }

// The alarm sources in byte order: source k has its SMS mask in byte 2k and
// its voice mask in byte 2k + 1.
struct TAlarmSource {
  const char* namePart;  // in the box names: Box + part + T (SMS) or S (voice) + telephone
  const char* rowLabel;  // the row heading on both tabs
  int tabRow;            // 1-based row on the tabs, which differs from the byte order
  bool voiceClickable;   // the voice boxes of the readings are disabled in the window
};
inline constexpr std::array<TAlarmSource, kNotifyMatrixBytes / 2> kAlarmSources = {{
    {"IN1", "IN1", 1, true},  {"IN2", "IN2", 2, true},  {"IN3", "IN3", 3, true},  {"IN4", "IN4", 4, true},
    {"IN5", "IN5", 5, true},  {"T1", "T1", 6, false},   {"T2", "T2", 7, false},   {"AC", "EX", 10, true},
    {"DC", "DC", 11, true},   {"T3", "T3", 8, false},   {"W", "Wil.", 9, false},
}};

// The 22 bytes of the ticks.
Bytes EncodeNotifyMatrix(const TNotifyTicks& ticks);
// The ticks of the first 22 bytes; nothing for a shorter input, which is not a
// matrix (it is never read past its end).
bool DecodeNotifyMatrix(const Bytes& data, TNotifyTicks& ticks);

}  // namespace alvo
