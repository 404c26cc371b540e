#pragma once
// JPEG pictures decoded with libjpeg, and the about box's picture.
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace alvo {

struct TDecodedJpeg {
  int width = 0;
  int height = 0;
  int components = 0;  // colour components in the stream
  bool progressive = false;
  bool jfif = false;
  std::vector<std::uint8_t> rgb;  // width * height pixels, 3 bytes each, rows top to bottom
};

// Larger pictures are refused rather than allocated.
inline constexpr long long kMaxJpegPixels = 16LL * 1024 * 1024;

// Nothing for a stream that is damaged, truncated, larger than kMaxJpegPixels
// or cannot be given as RGB; libjpeg's corrupt-data warnings count as damage.
// `why` receives libjpeg's message when one is given.
std::optional<TDecodedJpeg> DecodeJpeg(const QByteArray& data, std::string* why = nullptr);

QImage ToImage(const TDecodedJpeg& picture);

// The picture shipped as ":/about.jpg".
QByteArray AboutPictureBytes();
// A null pixmap if the shipped picture does not decode.
QPixmap AboutPicture();

}  // namespace alvo
