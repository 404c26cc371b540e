#include "link/sendable_text.h"

#include "link/frame_codec.h"
#include "platform/controls.h"
#include "platform/presenter.h"

namespace alvo {

QString TextTooLongMessage(const QString& field, std::size_t length) {
  const QString limit = QStringLiteral("Tekst może mieć do %1 znaków").arg(kMaxSentPayload);
  if (field.isEmpty()) return QStringLiteral("Nie można wysłać tekstu do sterownika\n") + limit;
  return QStringLiteral("Nie można wysłać pola „%1”\n%2, ten ma %3").arg(field, limit).arg(length);
}

void RefuseTooLongText(const QWidget& field, std::size_t length) {
  Beep();
  MessageDlg(TextTooLongMessage(FieldTitle(field), length), TMsgDlgType::mtError);
}

}  // namespace alvo
