#pragma once
// The 50 configuration blocks in the order they are read and written: the
// commands that carry each, the controls that hold its value, its encoding,
// how long its write waits and the colour its controls take once the block
// has been read or written. Controls are named as the window names them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "link/frame_codec.h"
#include "platform/bytes.h"
#include "platform/colors.h"

namespace alvo {

enum class TBlockEncoding {
  beText,          // one edit's text, Windows-1250 bytes, no length, no terminator
  beNotifyMatrix,  // 22 bytes, config/notify_matrix.h
  beOptionsBlock,  // 14 bytes, config/options_block.h
  beLimitsBlock,   // 13 bytes, config/limits.h
};

enum class TControlKind { ckEdit, ckCheckBox, ckComboBox };

struct TBlockControl {
  const char* name;
  TControlKind kind;
  TColor syncColour;
};

struct TConfigBlock {
  std::uint8_t ReadCommand;   // even, 4..102; the request carries "T"
  std::uint8_t WriteCommand;  // ReadCommand + 1
  TBlockEncoding Encoding;
  std::uint16_t WriteWait;  // ticks each try of the write waits
  // In the order they are painted after an acknowledged write; for a text
  // block the one edit.
  std::span<const TBlockControl> Controls;
  // The list a read of the block also selects from (the operator presets); it
  // belongs to no block and takes no colour.
  const char* PresetList = nullptr;

  int Position() const { return BlockOfCommand(ReadCommand); }  // 1..50
};

extern const std::array<TConfigBlock, kConfigBlockCount> ConfigBlocks;

// Positions of the three fixed-layout rows.
inline constexpr int kMatrixBlock = 25;
inline constexpr int kOptionsBlock = 26;
inline constexpr int kLimitsBlock = 39;

// The row at position k, 1..50.
inline const TConfigBlock& ConfigBlock(int k) { return ConfigBlocks[static_cast<std::size_t>(k - 1)]; }

// The row that a read or write command addresses; nullptr for any other command.
const TConfigBlock* ConfigBlockOfCommand(std::uint8_t command);

// The row's control of that name; nullptr when the row has none.
const TBlockControl* FindBlockControl(const TConfigBlock& block, std::string_view name);

// What a text block's read shows: the payload up to its first zero byte, or
// all of it when it has none.
Bytes TextOfReply(const Bytes& payload);

}  // namespace alvo
