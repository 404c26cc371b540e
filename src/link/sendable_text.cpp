/*
 * Beeps and opens an error box that names the field, the largest length a frame carries and the
 * text's actual length.
 */
#include "link/sendable_text.h"

#include "link/frame_codec.h"
#include "platform/controls.h"
#include "platform/presenter.h"

namespace alvo {

void RefuseTooLongText(const QWidget& field, std::size_t length) {
  Beep();
  MessageDlg(QStringLiteral("Nie można wysłać pola „%1”\nTekst może mieć do %2 znaków, ten ma %3")
                 .arg(FieldTitle(field))
                 .arg(kMaxSentPayload)
                 .arg(length),
             TMsgDlgType::mtError);
}

}  // namespace alvo
