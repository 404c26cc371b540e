#pragma once
// The controller and the configuration files speak Windows-1250.
#include <QString>

#include "bytes.h"

namespace alvo {

// Qt converts Windows-1250 only when built with ICU; without it every text
// would go out and come in empty.
bool AnsiCodePageAvailable();

// A character that has no Windows-1250 byte goes out as one "?".
Bytes ToAnsi(const QString& text);
// The text as the code page carries it: what ToAnsi sends, read back.
QString AnsiText(const QString& text);
QString FromAnsi(const Bytes& bytes);

}  // namespace alvo
