#pragma once
// The 13 limit bytes: temperature limits and corrections, supply alarm levels
// and humidity limits. The byte is the value; the texts are only renderings.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/bytes.h"

namespace alvo {

struct TLimitBytes {
  std::uint8_t T1Correction = 0;
  std::uint8_t T2Correction = 0;
  std::uint8_t T3Correction = 0;
  std::uint8_t T1Min = 0;
  std::uint8_t T1Max = 0;
  std::uint8_t T2Min = 0;
  std::uint8_t T2Max = 0;
  std::uint8_t T3Min = 0;
  std::uint8_t T3Max = 0;
  std::uint8_t HumidityMin = 0;
  std::uint8_t HumidityMax = 0;
  std::uint8_t ExtSupplyLevel = 0;
  std::uint8_t DcSupplyLevel = 0;

  bool operator==(const TLimitBytes&) const = default;
};

enum class TLimitEncoding {
  leWholeDegrees,    // excess 128: 128 is +0, 0 is -128
  leQuarterDegrees,  // bit 7 the sign, bits 6-0 the magnitude in quarter degrees
  leTenthsOfVolt,
  leWholePercent,
};

// The texts of the display edits: ASCII, a fixed ",", no leading zeros, no spaces.
std::string RenderWholeDegrees(std::uint8_t b);    // "+22", "-128"
std::string RenderQuarterDegrees(std::uint8_t b);  // "+26,25", "-0,50", "+0,0"
std::string RenderTenthsOfVolt(std::uint8_t b);    // "10,5V"
std::string RenderWholePercent(std::uint8_t b);    // "80"
std::string RenderLimit(TLimitEncoding encoding, std::uint8_t b);

// Positions of the limits in LimitTable (the order the bytes are declared in).
enum TLimitId : std::size_t {
  liT1Correction,
  liT2Correction,
  liT3Correction,
  liT1Min,
  liT1Max,
  liT2Min,
  liT2Max,
  liT3Min,
  liT3Max,
  liHumidityMin,
  liHumidityMax,
  liExtSupplyLevel,
  liDcSupplyLevel,
};

inline constexpr std::size_t kLimitCount = 13;
inline constexpr std::size_t kLimitsBlockSize = 13;  // TLimitsBlock, configuration block 39
inline constexpr std::size_t kFileLimitsSize = 13;   // TFileLimits in a configuration file

struct TLimitInfo {
  const char* name;
  std::uint8_t TLimitBytes::*member;
  TLimitEncoding encoding;
  std::size_t blockOffset;  // in TLimitsBlock
  std::size_t fileOffset;   // in TFileLimits
  const char* editName;     // the read-only edit that shows it
};

extern const std::array<TLimitInfo, kLimitCount> LimitTable;

// The order in which all 13 are rendered together (start-up and after a block read).
extern const std::array<TLimitId, kLimitCount> ShowAllLimitsOrder;

inline std::uint8_t& LimitByte(TLimitBytes& limits, const TLimitInfo& info) { return limits.*info.member; }
inline std::uint8_t LimitByte(const TLimitBytes& limits, const TLimitInfo& info) { return limits.*info.member; }
inline std::string RenderLimit(const TLimitBytes& limits, const TLimitInfo& info) {
  return RenderLimit(info.encoding, LimitByte(limits, info));
}

// The ten start-up defaults; the corrections keep what they hold.
void ApplyStartupLimitDefaults(TLimitBytes& limits);

// TLimitsBlock: the 13 bytes by the wire layout.
Bytes EncodeLimitsBlock(const TLimitBytes& limits);
// Takes the first 13 bytes of the payload and ignores the rest. A payload
// shorter than 13 bytes is not a limits block: returns false and changes nothing.
bool DecodeLimitsBlock(const Bytes& payload, TLimitBytes& limits);

}  // namespace alvo
