#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "platform/ansi.h"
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

TEST(Ansi, PolishTextsTravelAsWindows1250) {
  EXPECT_EQ(ToAnsi(QStringLiteral("POŁĄCZ")), BytesOf({0x50, 0x4F, 0xA3, 0xA5, 0x43, 0x5A}));
  EXPECT_EQ(FromAnsi(BytesOf({0xB3, 0xB9, 0x9C, 0xBF})), QStringLiteral("łąśż"));
  const QString all = QStringLiteral("Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
  EXPECT_EQ(FromAnsi(ToAnsi(all)), all);
  EXPECT_EQ(ToAnsi(QString()), Bytes());
}

}  // namespace
}  // namespace alvo
