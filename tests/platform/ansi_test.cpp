// Texts as the controller and the files carry them: Windows-1250 bytes, and
// "?" for what that code page cannot hold.
#include <gtest/gtest.h>

#include <QStringEncoder>

#include "platform/ansi.h"
#include "support/qt_printers.h"

namespace alvo {
namespace {

// Polish letters map to their Windows-1250 bytes, for example Ł to 0xA3 and Ą to 0xA5. A pangram
// in both cases survives a round trip, and an empty string gives no bytes.
TEST(Ansi, PolishTextsTravelAsWindows1250) {
  EXPECT_EQ(ToAnsi(QStringLiteral("POŁĄCZ")), BytesOf({0x50, 0x4F, 0xA3, 0xA5, 0x43, 0x5A}));
  EXPECT_EQ(FromAnsi(BytesOf({0xB3, 0xB9, 0x9C, 0xBF})), QStringLiteral("łąśż"));
  const QString all = QStringLiteral("Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
  EXPECT_EQ(FromAnsi(ToAnsi(all)), all);
  EXPECT_EQ(ToAnsi(QString()), Bytes());
}

// Each character with no Windows-1250 byte becomes exactly one "?", including an emoji made of a
// surrogate pair, while characters the code page holds keep their byte.
TEST(Ansi, ACharacterWithoutAByteGoesOutAsOneQuestionMark) {
  const struct {
    const char* what;
    QString text;
    Bytes sent;
  } cases[] = {
      {"letters of other languages", QStringLiteral("añbå"), "a?b?"},
      {"an emoji is one character", QStringLiteral("a\U0001F600b"), "a?b"},
      {"two emoji", QStringLiteral("\U0001F600\U0001F389"), "??"},
      {"a zero-width space does not vanish", QStringLiteral("a\u200Bb"), "a?b"},
      {"a byte-order mark", QStringLiteral("a\uFEFF"), "a?"},
      {"a lone half of a pair", QString(QChar(0xD83D)) + QStringLiteral("x"), "?x"},
      {"the replacement character", QStringLiteral("\uFFFD"), "?"},
      {"a question mark stays one", QStringLiteral("?"), "?"},
      // Those that have a byte keep it, SUB itself included.
      {"SUB", QStringLiteral("a\u001Ab"), BytesOf({'a', 0x1A, 'b'})},
      {"the euro and a dash", QStringLiteral("\u20AC\u2013"), BytesOf({0x80, 0x96})},
      {"a no-break space and a soft hyphen", QStringLiteral("\u00A0\u00AD"), BytesOf({0xA0, 0xAD})},
      {"a zero byte", QString(QChar(0)), Bytes(1, '\0')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToAnsi(c.text), c.sent) << c.what;
    // AnsiText must show in an edit exactly what would be sent, that is, the decoded form of those
    // bytes.
    EXPECT_EQ(AnsiText(c.text), FromAnsi(c.sent)) << c.what << ": an edit shows what is sent";
  }
}

// All 256 byte values decode to one character each and encode back unchanged, both alone and as
// one 256-byte string, and AnsiText leaves each decoded character as it is.
TEST(Ansi, EveryByteFromTheControllerGoesBackAsItCame) {
  Bytes all;
  for (int b = 0; b < 256; ++b) {
    const Bytes one(1, static_cast<char>(b));
    const QString shown = FromAnsi(one);
    EXPECT_EQ(shown.size(), 1) << "byte " << b;
    EXPECT_EQ(ToAnsi(shown), one) << "byte " << b;
    EXPECT_EQ(AnsiText(shown), shown) << "byte " << b;
    all += one;
  }
  EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
}

// The conversions rely on Qt finding the windows-1250 codec at run time.
TEST(Ansi, TheCodePageIsThere) {
  EXPECT_TRUE(AnsiCodePageAvailable());
  EXPECT_TRUE(QStringEncoder("windows-1250").isValid());
}

}  // namespace
}  // namespace alvo
