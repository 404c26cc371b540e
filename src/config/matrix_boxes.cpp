// The 176 notification-matrix boxes and their 22 bytes.
#include "app/main_window.h"

namespace alvo {

Bytes TMain::EncodeNotifyMatrix() const {
  TNotifyTicks ticks{};
  for (int byte = 0; byte < kNotifyBytes; ++byte)
    for (int n = 1; n <= kTelephones; ++n)
      ticks[static_cast<std::size_t>(byte)][static_cast<std::size_t>(n - 1)] = NotifyBox(byte, n)->Checked();
  return alvo::EncodeNotifyMatrix(ticks);
}

bool TMain::DecodeNotifyMatrix(const Bytes& data) {
  TNotifyTicks ticks{};
  if (!alvo::DecodeNotifyMatrix(data, ticks)) return false;
  // Only a box whose state changes fires its click event.
  for (int byte = 0; byte < kNotifyBytes; ++byte)
    for (int n = 1; n <= kTelephones; ++n)
      NotifyBox(byte, n)->SetChecked(ticks[static_cast<std::size_t>(byte)][static_cast<std::size_t>(n - 1)]);
  return true;
}

void TMain::ClearMatrixMarks() {
  for (const auto& row : notifyBoxes_)
    for (TCheckBox* box : row) box->SetColor(clWindow);
}

}  // namespace alvo
