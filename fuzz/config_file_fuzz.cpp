// Feeds the configuration-file parser any bytes as a whole file and checks:
// - it never reads outside the bytes given (the sanitizers watch);
// - an accepted image ends its fields before the check byte, holds a matrix
//   of at least 22 bytes, and builds back to exactly the bytes it came from
//   (up to the end of its fields, with the check byte recomputed);
// - that rebuilt file parses back to the same image;
// - the file check agrees with a plain recount of the XOR.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/config_file.h"

using namespace alvo;

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);

  if (size >= kMinImageFileSize) {
    std::uint8_t x = 0;
    for (std::size_t i = 0; i + 1 < size; ++i) x ^= data[i];
    const TFileCheck check = CheckImageFile(file, kConfigMagic);
    Require(check.checkByteOk == (x == data[size - 1]));
    Require(check.magicOk == (file.substr(0, 3) == "akf"));
  }

  std::size_t end = 0;
  const auto image = ParseConfigFileImage(file, &end);
  if (!image) return 0;
  Require(size >= kEmptyConfigImageSize && end <= size - 1);
  for (std::size_t i = 0; i < kConfigFileFields; ++i)
    if (ConfigFileFields[i].kind == TFileFieldKind::fkNotifyMatrix) Require(image->fields[i].text.size() >= 22);

  const Bytes rebuilt = BuildConfigFileImage(*image);
  Bytes expected(file.substr(0, end));
  expected.push_back(static_cast<char>(CheckByte(expected)));
  Require(rebuilt == expected);

  std::size_t rebuiltEnd = 0;
  const auto again = ParseConfigFileImage(rebuilt, &rebuiltEnd);
  Require(again && *again == *image && rebuiltEnd == end);
  return 0;
}
