#pragma once
// The two settings fixed when the program is built (CMake cache variables
// ALVO_DEFAULT_ACCESS_CODE and ALVO_ABOUT_LINK_ADDRESS).
#include <QString>

namespace alvo {

// Default four-digit access code of the controller; also the default SIM PIN.
QString DefaultAccessCode();
// The web address the about box shows and opens.
QString AboutLinkAddress();

}  // namespace alvo
