#pragma once
// The operators of the operator list and the SMS-centre number of each of the
// first four; the last item, "inny", stands for any other number.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/bytes.h"

namespace alvo {

struct TSmscPreset {
  const char* item;    // the list's item
  const char* number;  // its SMS centre, 12 characters; none for "inny"
};

inline constexpr std::array<TSmscPreset, 5> SmscPresets = {{
    {"ORANGE", "+48501200777"},
    {"T-MOBILE", "+48602951111"},
    {"PLUS", "+48601000310"},
    {"PLAY", "+48790998250"},
    {"inny", nullptr},
}};
inline constexpr int kOtherOperator = 4;  // "inny"

// The preset a read of the SMS-centre block selects: the reply must be the
// preset's number followed by exactly one zero byte.
inline int PresetOfSmscReply(const Bytes& payload) {
  for (int i = 0; i < kOtherOperator; ++i) {
    const std::string_view number = SmscPresets[static_cast<std::size_t>(i)].number;
    if (payload.size() == number.size() + 1 && payload.compare(0, number.size(), number) == 0 && payload.back() == '\0')
      return i;
  }
  return kOtherOperator;
}

// The preset a loaded file selects: the field's bytes are exactly the number.
inline int PresetOfSmscNumber(const Bytes& text) {
  for (int i = 0; i < kOtherOperator; ++i)
    if (text == SmscPresets[static_cast<std::size_t>(i)].number) return i;
  return kOtherOperator;
}

}  // namespace alvo
