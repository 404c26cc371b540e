/*
 * Describes the configuration file as a 78-row field table and converts between its bytes and a
 * TConfigFileImage that holds one value per row. BuildConfigFileImage and ParseConfigFileImage
 * walk the same table in order, so a row's kind alone decides how many bytes it takes: 3 for the
 * magic, a length byte plus that many bytes for texts and the matrix, and one byte for every other
 * kind. CheckImageFile tests a whole file already read into the shared ImageBuffer, which
 * ImageBytes views.
 */
#include "files/config_file.h"

#include <algorithm>

#include "config/notify_matrix.h"

namespace alvo {

TImageBuffer ImageBuffer{};

std::string_view ImageBytes(std::size_t size) {
  // The size is clamped, so a size above 65536 views the whole buffer instead of running past it.
  return {reinterpret_cast<const char*>(ImageBuffer.data()), std::min(size, ImageBuffer.size())};
}

namespace {

using FK = TFileFieldKind;

constexpr TFileField Text(const char* control) { return {FK::fkCountedText, control}; }
constexpr TFileField Number(const char* control) { return {FK::fkNumber, control}; }
constexpr TFileField Index(const char* control) { return {FK::fkItemIndex, control}; }
constexpr TFileField Limit(const char* name, TLimitId id) { return {FK::fkFileLimit, name, {}, id}; }
constexpr TFileField Flags(const char* name, std::array<const char*, kFlagBits> bitsFrom7) {
  return {FK::fkFlags, name, bitsFrom7};
}

}  // namespace

// Row order is the byte order of the file, so moving, adding or removing a row makes previously
// saved files load into the wrong controls. With every text empty and the matrix at 22 bytes, the
// file is 3 magic bytes + 48 length bytes + 22 matrix bytes with their length byte + 28 single
// bytes + 1 check byte = 103, kEmptyConfigImageSize.
const std::array<TFileField, kConfigFileFields> ConfigFileFields = {{
    {FK::fkMagic, "magic"},
    Text("Edit_haslo"),
    Text("Edit_pin"),
    Text("Edit_operator"),
    Text("Edit_Tel1"),
    Text("Edit_Tel2"),
    Text("Edit_Tel3"),
    Text("Edit_Tel4"),
    Text("Edit_IN1N"),
    Text("Edit_IN2N"),
    Text("Edit_IN3N"),
    Text("Edit_IN4N"),
    Text("Edit_IN5N"),
    Text("Edit_IN1A"),
    Text("Edit_IN2A"),
    Text("Edit_IN3A"),
    Text("Edit_IN4A"),
    Text("Edit_IN5A"),
    Text("Edit_Out1zal"),
    Text("Edit_Out2zal"),
    Text("Edit_OUT3Zal"),
    Text("Edit_OUT4Zal"),
    Text("Edit_Out1wyl"),
    Text("Edit_Out2wyl"),
    Text("Edit_Out3Wyl"),
    Text("Edit_Out4Wyl"),
    {FK::fkNotifyMatrix, "notification matrix"},
    Number("Out1Czas"),
    Number("Out2Czas"),
    Number("Out3Czas"),
    Number("Out4Czas"),
    Number("Edit_LimitSMS"),
    Number("Edit_LimitVoice"),
    Number("IleTest"),
    Flags("OutputModeFlags",
          {nullptr, "BoxOut1NC", "BoxOut2NC", "BoxOut3NC", "BoxOut1Mono", "BoxOut2Mono", "BoxOut3Mono", "BoxPotw"}),
    Flags("Out4OptionFlags",
          {nullptr, nullptr, nullptr, nullptr, "BoxWyslijStan", "BoxOut4NC", "BoxOut4Mono", "BoxAutoTest"}),
    Index("ComboOut1"),
    Index("ComboOut2"),
    Index("ComboOut3"),
    Index("ComboOut4"),
    Flags("StatusContentFlags",
          {nullptr, nullptr, "Wilgsend", "T3send", "DCsend", "ACsend", "T2send", "T1send"}),
    Text("EditPotw"),
    Text("EditAutotest"),
    Text("Edit_ACa"),
    Text("Edit_ACn"),
    Text("Edit_DCa"),
    Text("Edit_DCn"),
    Text("Edit_T1a"),
    Text("Edit_T1ok"),
    Text("Edit_T1n"),
    Text("Edit_T2a"),
    Text("Edit_T2ok"),
    Text("Edit_T2n"),
    Text("Edit_T3a"),
    Text("Edit_T3ok"),
    Text("Edit_T3n"),
    Text("Edit_Wa"),
    Text("Edit_Wok"),
    Text("Edit_Wn"),
    Text("Edit_Tel5"),
    Text("Edit_Tel6"),
    Text("Edit_Tel7"),
    Text("Edit_Tel8"),
    Text("JakiStan"),
    // TFileLimits: the corrections, the minimums, the maximums, the supply levels.
    Limit("T1Correction", liT1Correction),
    Limit("T2Correction", liT2Correction),
    Limit("T3Correction", liT3Correction),
    Limit("T1Min", liT1Min),
    Limit("T2Min", liT2Min),
    Limit("T3Min", liT3Min),
    Limit("HumidityMin", liHumidityMin),
    Limit("T1Max", liT1Max),
    Limit("T2Max", liT2Max),
    Limit("T3Max", liT3Max),
    Limit("HumidityMax", liHumidityMax),
    Limit("ExtSupplyLevel", liExtSupplyLevel),
    Limit("DcSupplyLevel", liDcSupplyLevel),
    // Bit 2 before bit 1: the mini-CA box is set before the signalling box it governs.
    Flags("MiniCaFlags", {nullptr, nullptr, nullptr, nullptr, nullptr, "BoxCA", "BoxOut1sygn", nullptr}),
}};

std::uint8_t CheckByte(std::string_view bytes) {
  std::uint8_t x = 0;
  for (char c : bytes) x ^= static_cast<std::uint8_t>(c);
  return x;
}

Bytes BuildConfigFileImage(const TConfigFileImage& image) {
  // This is only a reservation: it overshoots for the magic row and for texts over 255 bytes,
  // which costs nothing.
  std::size_t size = kConfigFileFields + 1;
  for (const TFileFieldValue& value : image.fields) size += value.text.size();
  Bytes out;
  out.reserve(size);
  for (std::size_t i = 0; i < kConfigFileFields; ++i) {
    const TFileFieldValue& value = image.fields[i];
    switch (ConfigFileFields[i].kind) {
      case FK::fkMagic: {
        Bytes magic = value.text;
        // resize also cuts a longer value, so the magic always takes exactly kMagicSize bytes.
        magic.resize(kMagicSize, '\0');
        out += magic;
        break;
      }
      case FK::fkCountedText:
      case FK::fkNotifyMatrix: {
        const std::size_t n = std::min(value.text.size(), kMaxCountedText);
        out.push_back(static_cast<char>(n));
        out.append(value.text, 0, n);
        break;
      }
      case FK::fkNumber:
      case FK::fkFlags:
      case FK::fkItemIndex:
      // These kinds write value.byte only; any text they hold is dropped.
      case FK::fkFileLimit: out.push_back(static_cast<char>(value.byte)); break;
    }
  }
  // Every byte written, magic included, goes into the XOR, so the XOR of the whole file, check
  // byte included, is 0.
  out.push_back(static_cast<char>(CheckByte(out)));
  return out;
}

std::optional<TConfigFileImage> ParseConfigFileImage(std::string_view file, std::size_t* fieldsEnd) {
  if (file.size() < kMinImageFileSize) return std::nullopt;
  // The fields end before the check byte.
  const std::string_view fields = file.substr(0, file.size() - 1);
  TConfigFileImage image;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < kConfigFileFields; ++i) {
    TFileFieldValue& value = image.fields[i];
    switch (ConfigFileFields[i].kind) {
      case FK::fkMagic:
        // A 4-byte file has exactly 3 field bytes. The magic is taken as it stands; whether it
        // reads "akf" is tested by CheckImageFile, not here.
        if (fields.size() < kMagicSize) return std::nullopt;
        value.text = Bytes(fields.substr(0, kMagicSize));
        pos = kMagicSize;
        break;
      case FK::fkCountedText:
      case FK::fkNotifyMatrix: {
        // At pos == fields.size() the length byte would be the check byte itself.
        if (pos >= fields.size()) return std::nullopt;
        const std::size_t n = static_cast<std::uint8_t>(fields[pos]);
        // pos < fields.size() holds here, so this count of bytes after the length byte cannot
        // wrap. Example: 10 field bytes, length byte at 7, n = 3: 10 - 7 - 1 = 2 < 3, so the field
        // is refused.
        if (fields.size() - pos - 1 < n) return std::nullopt;
        // Only a short matrix is refused; a longer one is kept whole.
        if (ConfigFileFields[i].kind == FK::fkNotifyMatrix && n < kNotifyMatrixBytes) return std::nullopt;
        value.text = Bytes(fields.substr(pos + 1, n));
        pos += n + 1;
        break;
      }
      case FK::fkNumber:
      case FK::fkFlags:
      case FK::fkItemIndex:
      case FK::fkFileLimit:
        if (pos >= fields.size()) return std::nullopt;
        value.byte = static_cast<std::uint8_t>(fields[pos]);
        ++pos;
        break;
    }
  }
  if (fieldsEnd) *fieldsEnd = pos;
  return image;
}

TFileCheck CheckImageFile(std::string_view file, std::string_view magic) {
  TFileCheck check;
  // A file that is too short leaves both tests false.
  if (file.size() < kMinImageFileSize) return check;
  check.magicOk = file.substr(0, kMagicSize) == magic;
  // The magic test compares just the first 3 bytes, so a magic argument of any other length never
  // matches.
  check.checkByteOk = CheckByte(file.substr(0, file.size() - 1)) == static_cast<std::uint8_t>(file.back());
  return check;
}

}  // namespace alvo
