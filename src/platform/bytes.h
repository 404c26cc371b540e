#pragma once
// Byte strings as the controller and the files see them: any byte value,
// zero bytes included, length carried by the string.
#include <cstdint>
#include <string>

namespace alvo {

using Bytes = std::string;

inline std::uint8_t ByteAt(const Bytes& b, std::size_t i) {
  return static_cast<std::uint8_t>(b[i]);
}

inline Bytes BytesOf(std::initializer_list<int> values) {
  Bytes b;
  b.reserve(values.size());
  for (int v : values) b.push_back(static_cast<char>(static_cast<std::uint8_t>(v)));
  return b;
}

}  // namespace alvo
