/*
 * Checks StrToInt, which takes optionally signed decimal integers, leading zeros included, across
 * the whole 32-bit range. It raises EConvertError for empty or blank text, a bare sign,
 * surrounding spaces, other characters, hex forms and values just outside that range.
 */
#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "platform/errors.h"

namespace alvo {
namespace {

TEST(StrToInt, AcceptsWholeDecimalNumbers) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"0", 0}, {"5", 5}, {"05", 5}, {"255", 255}, {"+7", 7}, {"-3", -3}, {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(StrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(StrToInt, RaisesTheConversionErrorForAnythingElse) {
  for (const char* text : {"", " ", "+", "-", "1 ", " 1", "1a", "0x10", "$1F", "1,5", "2147483648", "-2147483649"})
    EXPECT_THROW(StrToInt(QString::fromLatin1(text)), EConvertError) << '"' << text << '"';
}

}  // namespace
}  // namespace alvo
