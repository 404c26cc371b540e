#include "ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace alvo {

Bytes ToAnsi(const QString& text) {
  QStringEncoder encoder("windows-1250");
  QByteArray out = encoder.encode(text);
  return Bytes(out.constData(), static_cast<std::size_t>(out.size()));
}

QString FromAnsi(const Bytes& bytes) {
  QStringDecoder decoder("windows-1250");
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace alvo
