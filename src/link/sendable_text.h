#pragma once
// A text longer than a frame carries (FitsSentFrame) never goes out cut, and
// never stops an exchange unsaid: the user learns which field holds it.
#include <QString>
#include <QWidget>
#include <cstddef>

namespace alvo {

// Beeps and shows the box that names the field whose text of `length` bytes
// no frame carries.
void RefuseTooLongText(const QWidget& field, std::size_t length);

}  // namespace alvo
