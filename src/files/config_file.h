#pragma once
// A configuration file (*.akf): "akf", the configuration fields in a fixed
// order, and a check byte, the XOR of every byte before it. The file keeps
// the values of the configuration blocks in an order and with flag bytes of
// its own. The image is built and read in ImageBuffer, which the firmware
// upload shares.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "config/limits.h"
#include "platform/bytes.h"

namespace alvo {

// ---- the shared image buffer ----

inline constexpr std::size_t kImageBufferSize = 65536;
// A file holds its magic and its check byte at least.
inline constexpr std::size_t kMinImageFileSize = 4;
using TImageBuffer = std::array<std::uint8_t, kImageBufferSize>;
// Never cleared: each use overwrites only as many bytes as it needs.
extern TImageBuffer ImageBuffer;
// The first `size` bytes of ImageBuffer (at most its whole length).
std::string_view ImageBytes(std::size_t size);

// ---- the fields ----

enum class TFileFieldKind : std::uint8_t {
  fkMagic,         // the three bytes "akf"
  fkCountedText,   // TCountedText: a length byte N, then N bytes of Windows-1250 text
  fkNotifyMatrix,  // a TCountedText whose content is the 22-byte TNotifyMatrix
  fkNumber,        // one byte: the edit's decimal value modulo 256
  fkFlags,         // one byte, one check box per bit, 1 = ticked
  fkItemIndex,     // one byte: a list's item index, 255 for none
  fkFileLimit,     // one byte of TFileLimits: a limit byte as it stands
};

inline constexpr std::size_t kFlagBits = 8;

struct TFileField {
  TFileFieldKind kind;
  // The control for texts, numbers and item indexes; the byte's own name for
  // flag bytes; the limit's name for TFileLimits.
  const char* name;
  // Flag bytes: the check box of bit 7, bit 6, ... bit 0; nullptr where a bit
  // carries no box (written as 0, ignored when loading).
  std::array<const char*, kFlagBits> bits{};
  TLimitId limit{};  // fkFileLimit only
};

inline constexpr std::size_t kConfigFileFields = 78;
// In file order. The load applies them in this order too, which decides what
// the controls' own events see (the mini-CA box after the input texts, the
// mini-CA box before the signalling box).
extern const std::array<TFileField, kConfigFileFields> ConfigFileFields;

inline constexpr std::string_view kConfigMagic = "akf";
inline constexpr std::size_t kMagicSize = 3;
inline constexpr std::size_t kMaxCountedText = 255;
// Every counted text empty.
inline constexpr std::size_t kEmptyConfigImageSize = 103;

// ---- the image ----

struct TFileFieldValue {
  Bytes text;             // the magic, a counted text's bytes, the matrix
  std::uint8_t byte = 0;  // numbers, flags, item indexes, limit bytes
  bool operator==(const TFileFieldValue&) const = default;
};

// One value per row of ConfigFileFields.
struct TConfigFileImage {
  std::array<TFileFieldValue, kConfigFileFields> fields;
  bool operator==(const TConfigFileImage&) const = default;
};

// The XOR of every byte given.
std::uint8_t CheckByte(std::string_view bytes);

// The whole file: the fields in order, then the check byte. A counted text
// longer than 255 bytes keeps its first 255, so the length byte always tells
// the truth.
Bytes BuildConfigFileImage(const TConfigFileImage& image);

// Reads the fields of a whole file (check byte included) without reading past
// its end. Nothing when a field, placed by the length bytes before it, does
// not end before the check byte, or when the matrix holds fewer than 22 bytes
// (our save always writes 22): such a file is damaged and nothing of it is to
// be applied. Bytes between the last field and the check byte are ignored;
// fieldsEnd, when given, receives the offset after the last field.
std::optional<TConfigFileImage> ParseConfigFileImage(std::string_view file, std::size_t* fieldsEnd = nullptr);

// The two tests of a file read whole: the magic (exact, case-sensitive) and
// the check byte. The file holds at least kMinImageFileSize bytes.
struct TFileCheck {
  bool magicOk = false;
  bool checkByteOk = false;
};
TFileCheck CheckImageFile(std::string_view file, std::string_view magic);

}  // namespace alvo
