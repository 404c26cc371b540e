#pragma once
// Background colours a configuration control shows while it holds what was
// last read from or written to the controller.
#include "platform/colors.h"

namespace alvo {

inline constexpr TColor clSyncNumber = RGB(255, 255, 153);  // telephone and SMS-centre numbers, PIN, daily limits
inline constexpr TColor clSyncNormal = RGB(204, 255, 153);  // switched-off and normal-range texts, switch-off words
inline constexpr TColor clSyncAlarm = RGB(255, 204, 153);   // switched-on, high and alarm texts, switch-on words

}  // namespace alvo
