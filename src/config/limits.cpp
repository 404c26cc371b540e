#include "config/limits.h"

namespace alvo {

std::string RenderWholeDegrees(std::uint8_t b) {
  return b >= 128 ? "+" + std::to_string(b - 128) : "-" + std::to_string(128 - b);
}

std::string RenderQuarterDegrees(std::uint8_t b) {
  // 128 is a negative zero and shows as +0,0.
  const char* sign = b > 128 ? "-" : "+";
  const int hundredths = (b & 0x7F) * 25;
  return sign + std::to_string(hundredths / 100) + "," + std::to_string(hundredths % 100);
}

std::string RenderTenthsOfVolt(std::uint8_t b) {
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
  return {};
}

namespace {
using E = TLimitEncoding;
using L = TLimitBytes;
}  // namespace

const std::array<TLimitInfo, kLimitCount> LimitTable = {{
    // name, member, encoding, block offset, file offset, edit
    {"T1Correction", &L::T1Correction, E::leQuarterDegrees, 4, 0, "Edit_T1Korekta"},
    {"T2Correction", &L::T2Correction, E::leQuarterDegrees, 5, 1, "Edit_T2Korekta"},
    {"T3Correction", &L::T3Correction, E::leQuarterDegrees, 10, 2, "Edit_T3Korekta"},
    {"T1Min", &L::T1Min, E::leWholeDegrees, 0, 3, "Edit_T1Min"},
    {"T1Max", &L::T1Max, E::leWholeDegrees, 1, 7, "Edit_T1Max"},
    {"T2Min", &L::T2Min, E::leWholeDegrees, 2, 4, "Edit_T2Min"},
    {"T2Max", &L::T2Max, E::leWholeDegrees, 3, 8, "Edit_T2Max"},
    {"T3Min", &L::T3Min, E::leWholeDegrees, 8, 5, "Edit_T3Min"},
    {"T3Max", &L::T3Max, E::leWholeDegrees, 9, 9, "Edit_T3Max"},
    {"HumidityMin", &L::HumidityMin, E::leWholePercent, 11, 6, "Edit_WMin"},
    {"HumidityMax", &L::HumidityMax, E::leWholePercent, 12, 10, "Edit_WMax"},
    {"ExtSupplyLevel", &L::ExtSupplyLevel, E::leTenthsOfVolt, 6, 11, "Edit_ACnap"},
    {"DcSupplyLevel", &L::DcSupplyLevel, E::leTenthsOfVolt, 7, 12, "Edit_DCnap"},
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
  Bytes block(kLimitsBlockSize, '\0');
  for (const TLimitInfo& info : LimitTable) block[info.blockOffset] = static_cast<char>(LimitByte(limits, info));
  return block;
}

bool DecodeLimitsBlock(const Bytes& payload, TLimitBytes& limits) {
  if (payload.size() < kLimitsBlockSize) return false;
  for (const TLimitInfo& info : LimitTable) LimitByte(limits, info) = ByteAt(payload, info.blockOffset);
  return true;
}

}  // namespace alvo
