// Picking and uploading a firmware file come with the firmware update.
#include "firmware_dialog.h"

namespace alvo {

void TFboot::Button1Click(QObject*) {}
void TFboot::ButtonStartClick(QObject*) {}

}  // namespace alvo
