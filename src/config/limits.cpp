/*
 * Renders limit bytes as display text according to their encoding. It also holds LimitTable, which
 * ties each TLimitBytes member to its block offset, file offset and display edit. The 13-byte
 * limits block is converted to and from TLimitBytes only through that table's offsets.
 */
#include "config/limits.h"

namespace alvo {

std::string RenderWholeDegrees(std::uint8_t b) {
  // 150 gives "+22", 100 gives "-28" and 0 gives "-128".
  return b >= 128 ? "+" + std::to_string(b - 128) : "-" + std::to_string(128 - b);
}

std::string RenderQuarterDegrees(std::uint8_t b) {
  // 128 is a negative zero and shows as +0,0.
  const char* sign = b > 128 ? "-" : "+";
  // 0x85 gives a "-" sign and 5 * 25 = 125, shown as "-1,25". 0x84 gives 100 and shows as "+1,0",
  // because the remainder is printed without padding.
  const int hundredths = (b & 0x7F) * 25;
  return sign + std::to_string(hundredths / 100) + "," + std::to_string(hundredths % 100);
}

std::string RenderTenthsOfVolt(std::uint8_t b) {
  // 105 gives 10 and remainder 5, shown as "10,5V".
  return std::to_string(b / 10) + "," + std::to_string(b % 10) + "V";
}

std::string RenderWholePercent(std::uint8_t b) { return std::to_string(b); }

std::string RenderLimit(TLimitEncoding encoding, std::uint8_t b) {
  switch (encoding) {
    case TLimitEncoding::leWholeDegrees: return RenderWholeDegrees(b);
    case TLimitEncoding::leQuarterDegrees: return RenderQuarterDegrees(b);
    case TLimitEncoding::leTenthsOfVolt: return RenderTenthsOfVolt(b);
    case TLimitEncoding::leWholePercent: return RenderWholePercent(b);
  }
  // Reached only for a value outside the four listed encodings; it then yields an empty text.
  return {};
}

namespace {
using LE = TLimitEncoding;
using LB = TLimitBytes;
}  // namespace

// Entries must stay in TLimitId order, because ids index this array. The block offsets and the
// file offsets follow different orders.
const std::array<TLimitInfo, kLimitCount> LimitTable = {{
    // name, member, encoding, block offset, file offset, edit
    {"T1Correction", &LB::T1Correction, LE::leQuarterDegrees, 4, 0, "Edit_T1Korekta"},
    {"T2Correction", &LB::T2Correction, LE::leQuarterDegrees, 5, 1, "Edit_T2Korekta"},
    {"T3Correction", &LB::T3Correction, LE::leQuarterDegrees, 10, 2, "Edit_T3Korekta"},
    {"T1Min", &LB::T1Min, LE::leWholeDegrees, 0, 3, "Edit_T1Min"},
    {"T1Max", &LB::T1Max, LE::leWholeDegrees, 1, 7, "Edit_T1Max"},
    {"T2Min", &LB::T2Min, LE::leWholeDegrees, 2, 4, "Edit_T2Min"},
    {"T2Max", &LB::T2Max, LE::leWholeDegrees, 3, 8, "Edit_T2Max"},
    {"T3Min", &LB::T3Min, LE::leWholeDegrees, 8, 5, "Edit_T3Min"},
    {"T3Max", &LB::T3Max, LE::leWholeDegrees, 9, 9, "Edit_T3Max"},
    {"HumidityMin", &LB::HumidityMin, LE::leWholePercent, 11, 6, "Edit_WMin"},
    {"HumidityMax", &LB::HumidityMax, LE::leWholePercent, 12, 10, "Edit_WMax"},
    {"ExtSupplyLevel", &LB::ExtSupplyLevel, LE::leTenthsOfVolt, 6, 11, "Edit_ACnap"},
    {"DcSupplyLevel", &LB::DcSupplyLevel, LE::leTenthsOfVolt, 7, 12, "Edit_DCnap"},
}};

const std::array<TLimitId, kLimitCount> ShowAllLimitsOrder = {
    liT1Min,          liT1Max,         liT2Min,       liT2Max,       liT3Min, liT3Max,
    liT1Correction,   liT2Correction,  liT3Correction,
    liExtSupplyLevel, liDcSupplyLevel, liHumidityMin, liHumidityMax,
};

void ApplyStartupLimitDefaults(TLimitBytes& limits) {
  limits.T1Min = 130;  // +2
  limits.T1Max = 136;  // +8
  limits.T2Min = 130;
  limits.T2Max = 136;
  limits.T3Min = 130;
  limits.T3Max = 136;
  limits.ExtSupplyLevel = 150;  // 15,0V
  limits.DcSupplyLevel = 105;   // 10,5V
  limits.HumidityMax = 80;
  limits.HumidityMin = 30;
}

Bytes EncodeLimitsBlock(const TLimitBytes& limits) {
  // The block offsets 0 to 12 each appear exactly once in LimitTable, so every byte of the block
  // is written.
  Bytes block(kLimitsBlockSize, '\0');
  for (const TLimitInfo& info : LimitTable) block[info.blockOffset] = static_cast<char>(LimitByte(limits, info));
  return block;
}

bool DecodeLimitsBlock(const Bytes& payload, TLimitBytes& limits) {
  // A short payload is rejected before anything is assigned, so the limits never end up
  // half-updated.
  if (payload.size() < kLimitsBlockSize) return false;
  for (const TLimitInfo& info : LimitTable) LimitByte(limits, info) = ByteAt(payload, info.blockOffset);
  return true;
}

}  // namespace alvo
