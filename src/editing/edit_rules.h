#pragma once
// What the main window's configuration edits accept while typing, the
// defaults some of them take when they are left, and the colours the mini-CA
// mode gives the input texts. The marked controls: editing/modified_marks.h.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/colors.h"

namespace alvo {

// Character classes, one typed character at a time: true when it may stay.
// Enter (13) and Backspace (8) pass the digit and telephone classes; every
// other control character, those of Ctrl key combinations among them, does not.
bool DigitKeyFilter(char16_t key);
// "+" passes anywhere in the number and any number of times.
bool PhoneKeyFilter(char16_t key);
// Command words: everything but the space.
bool NoSpaceKeyFilter(char16_t key);

using TKeyFilter = bool (*)(char16_t key);

struct TKeyFilterRow {
  const char* editName;
  TKeyFilter filter;
};

// Every edit with a key filter. The others take any character: the free texts,
// the limit displays (read-only) and the drop-down lists.
inline constexpr std::size_t kKeyFilterCount = 26;
extern const std::array<TKeyFilterRow, kKeyFilterCount> KeyFilters;

// What an edit is given when it is left.
enum class TExitRule {
  erAccessCode,          // fewer than 4 characters: the default access code
  erZeroWhenEmpty,       // empty: "0" (zero is a valid limit)
  erOneWhenEmptyOrZero,  // empty: "1"; then a decimal value of 0: "1"
};

struct TExitDefaultRow {
  const char* editName;
  TExitRule rule;
};

inline constexpr std::size_t kExitDefaultCount = 9;
extern const std::array<TExitDefaultRow, kExitDefaultCount> ExitDefaults;

inline constexpr std::size_t kAccessCodeLength = 4;

// The first repair, by the text's length in characters alone: the text the
// edit takes, or nothing when it stays.
std::optional<std::string> ExitDefaultForLength(TExitRule rule, std::size_t length, std::string_view accessCode);
// Whether the rule then reads the (possibly repaired) text as a decimal number,
// where a pasted non-number fails the conversion.
bool ExitRuleReadsValue(TExitRule rule);
// The second repair, by that value.
std::optional<std::string> ExitDefaultForValue(TExitRule rule, int value);

// The sync colours of the switched-on and switched-off texts of inputs 2 to 5:
// the mini-CA mode swaps them. Input 1 always keeps the standard pair.
struct TInputTextColours {
  TColor switchedOn;
  TColor switchedOff;
};
TInputTextColours MiniCaTextColours(bool miniCa);

}  // namespace alvo
