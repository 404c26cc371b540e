// Every valid reply of the controller is applied to the window here,
// whether or not a wait expects it.
#include "app/main_window.h"

namespace alvo {

void TMain::HandleReply(std::uint8_t command, const Bytes& payload) {
  // Ticks, clicks and keys already queued run before the reply is applied.
  Application.ProcessMessages();
  switch (command) {
    case cmdLogin:
      ShowFirmwareVersion(payload);
      break;
    case cmdStatus:
      ShowStatusReply(payload);
      break;
    default:
      // Every read reply, during a download or not, fills its row.
      if (IsReadBlockCommand(command)) DecodeConfigBlock(*ConfigBlockOfCommand(command), payload);
      // Acknowledgements and replies without a branch change nothing.
      break;
  }
}

void TMain::ShowFirmwareVersion(const Bytes& loginReply) {
  if (loginReply.size() < 2 || ByteAt(loginReply, 1) < 0x30) return;
  const int v = ByteAt(loginReply, 1) - 0x30;
  TextWersja->SetCaption(QStringLiteral("ALVO v %1.%2").arg(v / 10 + 1).arg(v % 10));
  TextWersja->SetFontColor(clBlack);
}

}  // namespace alvo
