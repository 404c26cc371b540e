#include "ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace alvo {

namespace {

constexpr const char* kCodePage = "windows-1250";

// Tells each character's own byte in the code page, if it has one.
class CodePage {
 public:
  // Qt writes the control byte SUB for a character the code page lacks and
  // drops the "ignorable" ones without a trace, so each character goes
  // through on its own: it keeps its byte only when that byte reads back as it.
  std::optional<char> ByteOf(QStringView character) {
    const QByteArray encoded = encoder_.encode(character);
    const bool failed = encoder_.hasError();
    // The error stays set through resetState(): only a new converter forgets it.
    if (failed) encoder_ = QStringEncoder(kCodePage, QStringConverter::Flag::Stateless);
    const bool own = !failed && encoded.size() == 1 && QString(decoder_.decode(encoded)) == character;
    if (decoder_.hasError()) decoder_ = QStringDecoder(kCodePage, QStringConverter::Flag::Stateless);
    if (!own) return std::nullopt;
    return encoded[0];
  }

 private:
  QStringEncoder encoder_{kCodePage, QStringConverter::Flag::Stateless};
  QStringDecoder decoder_{kCodePage, QStringConverter::Flag::Stateless};
};

// Calls `each` with every character of the text, a surrogate pair as one.
template <class Each>
void ForEachCharacter(const QString& text, Each each) {
  for (qsizetype i = 0; i < text.size();) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const QStringView character = QStringView(text).mid(i, pair ? 2 : 1);
    i += character.size();
    each(character);
  }
}

}  // namespace

bool AnsiCodePageAvailable() { return QStringEncoder(kCodePage).isValid() && QStringDecoder(kCodePage).isValid(); }

Bytes ToAnsi(const QString& text) {
  CodePage page;
  Bytes out;
  out.reserve(static_cast<std::size_t>(text.size()));
  ForEachCharacter(text, [&](QStringView character) { out.push_back(page.ByteOf(character).value_or('?')); });
  return out;
}

QString AnsiText(const QString& text) {
  CodePage page;
  QString out;
  out.reserve(text.size());
  ForEachCharacter(text, [&](QStringView character) {
    if (page.ByteOf(character)) {
      out += character;
    } else {
      out += QLatin1Char('?');
    }
  });
  return out;
}

QString FromAnsi(const Bytes& bytes) {
  QStringDecoder decoder(kCodePage);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace alvo
