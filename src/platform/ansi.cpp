#include "ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace alvo {

namespace {
constexpr const char* kCodePage = "windows-1250";
}

bool AnsiCodePageAvailable() { return QStringEncoder(kCodePage).isValid() && QStringDecoder(kCodePage).isValid(); }

Bytes ToAnsi(const QString& text) {
  // Qt writes the control byte SUB for a character the code page lacks and
  // drops the "ignorable" ones without a trace, so each character goes
  // through on its own: it keeps its byte only when that byte reads back as it.
  QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
  QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
  Bytes out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size();) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const QStringView character = QStringView(text).mid(i, pair ? 2 : 1);
    i += character.size();
    const QByteArray encoded = encoder.encode(character);
    const bool failed = encoder.hasError();
    // The error stays set through resetState(): only a new converter forgets it.
    if (failed) encoder = QStringEncoder(kCodePage, QStringConverter::Flag::Stateless);
    const bool own = !failed && encoded.size() == 1 && QString(decoder.decode(encoded)) == character;
    if (decoder.hasError()) decoder = QStringDecoder(kCodePage, QStringConverter::Flag::Stateless);
    out.push_back(own ? encoded[0] : '?');
  }
  return out;
}

QString FromAnsi(const Bytes& bytes) {
  QStringDecoder decoder(kCodePage);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace alvo
