/*
 * Parses a whole signed decimal number by hand and raises EConvertError, quoting the text, on any
 * fault.
 */
#include "errors.h"

#include <limits>

namespace alvo {

int StrToInt(const QString& text) {
  const auto fail = [&text]() -> EConvertError {
    return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  };
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i >= text.size()) throw fail();
  long long value = 0;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c < u'0' || c > u'9') throw fail();
    value = value * 10 + (c.unicode() - u'0');
    // The bound is INT_MAX + 1 so that the most negative int parses before negation; a positive
    // value that large is refused after the sign is applied.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) throw fail();
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) throw fail();
  return static_cast<int>(value);
}

}  // namespace alvo
