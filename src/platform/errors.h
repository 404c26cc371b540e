#pragma once
// The error kinds that event handlers raise and the application handler sorts.
#include <QString>
#include <exception>
#include <string>

namespace alvo {

class Exception : public std::exception {
 public:
  explicit Exception(QString message) : message_(std::move(message)), what_(message_.toStdString()) {}
  const QString& Message() const { return message_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  QString message_;
  std::string what_;
};

// A text that is not a whole decimal number; also how a serial port that
// cannot be opened is reported.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be opened, read, written or closed.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// The serial component's own failures (a device that refuses its line settings).
class EVaCommError : public Exception {
 public:
  using Exception::Exception;
};

// Whole decimal number with an optional sign; anything else, the empty text
// included, raises EConvertError.
int StrToInt(const QString& text);

}  // namespace alvo
