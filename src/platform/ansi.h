#pragma once
// The controller and the configuration files speak Windows-1250.
#include <QString>

#include "bytes.h"

namespace alvo {

Bytes ToAnsi(const QString& text);
QString FromAnsi(const Bytes& bytes);

}  // namespace alvo
