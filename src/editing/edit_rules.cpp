/*
 * Defines the per-character key filters, the tables that bind filters and exit rules to edits by
 * name, the two-step exit repair and the input-text colour pair of the mini-CA mode. When an edit
 * is left, ExitDefaultForLength runs first on the text's length. Only for rules where
 * ExitRuleReadsValue holds is the resulting text then read as a number and passed to
 * ExitDefaultForValue.
 */
#include "editing/edit_rules.h"

#include "config/sync_colours.h"

namespace alvo {

namespace {

constexpr char16_t kEnter = 13;
constexpr char16_t kBackspace = 8;

bool IsDigit(char16_t key) { return key >= u'0' && key <= u'9'; }

}  // namespace

bool DigitKeyFilter(char16_t key) { return key == kEnter || key == kBackspace || IsDigit(key); }

bool PhoneKeyFilter(char16_t key) { return DigitKeyFilter(key) || key == u'+'; }

// Unlike the digit classes, this one lets every control character pass, Backspace and Enter
// included.
bool NoSpaceKeyFilter(char16_t key) { return key != u' '; }

const std::array<TKeyFilterRow, kKeyFilterCount> KeyFilters = {{
    {"Edit_haslo", DigitKeyFilter},
    {"Edit_pin", DigitKeyFilter},
    {"Edit_LimitSMS", DigitKeyFilter},
    {"Edit_LimitVoice", DigitKeyFilter},
    {"Out1Czas", DigitKeyFilter},
    {"Out2Czas", DigitKeyFilter},
    {"Out3Czas", DigitKeyFilter},
    {"Out4Czas", DigitKeyFilter},
    {"IleTest", DigitKeyFilter},
    {"Edit_operator", PhoneKeyFilter},
    {"Edit_Tel1", PhoneKeyFilter},
    {"Edit_Tel2", PhoneKeyFilter},
    {"Edit_Tel3", PhoneKeyFilter},
    {"Edit_Tel4", PhoneKeyFilter},
    {"Edit_Tel5", PhoneKeyFilter},
    {"Edit_Tel6", PhoneKeyFilter},
    {"Edit_Tel7", PhoneKeyFilter},
    {"Edit_Tel8", PhoneKeyFilter},
    {"Edit_Out1zal", NoSpaceKeyFilter},
    {"Edit_Out1wyl", NoSpaceKeyFilter},
    {"Edit_Out2zal", NoSpaceKeyFilter},
    {"Edit_Out2wyl", NoSpaceKeyFilter},
    {"Edit_OUT3Zal", NoSpaceKeyFilter},
    {"Edit_Out3Wyl", NoSpaceKeyFilter},
    {"Edit_OUT4Zal", NoSpaceKeyFilter},
    {"Edit_Out4Wyl", NoSpaceKeyFilter},
}};

const std::array<TExitDefaultRow, kExitDefaultCount> ExitDefaults = {{
    {"Edit_haslo", TExitRule::erAccessCode},
    {"Edit_pin", TExitRule::erAccessCode},
    {"Edit_LimitSMS", TExitRule::erZeroWhenEmpty},
    {"Edit_LimitVoice", TExitRule::erZeroWhenEmpty},
    {"Out1Czas", TExitRule::erOneWhenEmptyOrZero},
    {"Out2Czas", TExitRule::erOneWhenEmptyOrZero},
    {"Out3Czas", TExitRule::erOneWhenEmptyOrZero},
    {"Out4Czas", TExitRule::erOneWhenEmptyOrZero},
    {"IleTest", TExitRule::erOneWhenEmptyOrZero},
}};

// Only erAccessCode acts on a non-empty text: 3 characters become the given access code, and 4 or
// more stay. Under erOneWhenEmptyOrZero a text of "0" passes this step and is repaired in the
// value step.
std::optional<std::string> ExitDefaultForLength(TExitRule rule, std::size_t length, std::string_view accessCode) {
  switch (rule) {
    case TExitRule::erAccessCode:
      if (length < kAccessCodeLength) return std::string(accessCode);
      break;
    case TExitRule::erZeroWhenEmpty:
      if (length == 0) return "0";
      break;
    case TExitRule::erOneWhenEmptyOrZero:
      if (length == 0) return "1";
      break;
  }
  return std::nullopt;
}

bool ExitRuleReadsValue(TExitRule rule) { return rule == TExitRule::erOneWhenEmptyOrZero; }

std::optional<std::string> ExitDefaultForValue(TExitRule rule, int value) {
  // A text such as "00" reaches here as 0 and becomes "1".
  if (ExitRuleReadsValue(rule) && value == 0) return "1";
  return std::nullopt;
}

// With mini-CA on, the switched-on texts take the normal colour and the switched-off texts take
// the alarm colour.
TInputTextColours MiniCaTextColours(bool miniCa) {
  if (miniCa) return {clSyncNormal, clSyncAlarm};
  return {clSyncAlarm, clSyncNormal};
}

}  // namespace alvo
