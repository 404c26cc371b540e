#include "app/jpeg_picture.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h needs stdio's FILE declared first.
#include <jpeglib.h>

// The resource file lives in a static library: its registration has to be
// referenced or the linker drops it. Q_INIT_RESOURCE works only outside namespaces.
static void RegisterAboutResources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(resources);
    return true;
  }();
  (void)registered;
}

namespace alvo {

namespace {

// libjpeg's own handler ends the process; ours jumps back to the decoder.
struct ErrorManager {
  jpeg_error_mgr pub;  // first, so libjpeg's pointer is also ours
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
  // A corrupt-data warning: libjpeg would go on and paint the rest grey.
  if (level < 0) ErrorExit(cinfo);
}

void OutputMessage(j_common_ptr) {}

void SetMessage(char* message, const char* text) {
  std::snprintf(message, JMSG_LENGTH_MAX, "%s", text);
}

// Only plain C objects live in this frame, so the jump back skips no
// destructor; the result goes to the caller's object.
bool Decompress(const unsigned char* data, unsigned long size, TDecodedJpeg* out, char* message) {
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.emit_message = EmitMessage;
  err.pub.output_message = OutputMessage;
  err.message[0] = '\0';
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    SetMessage(message, err.message);
    return false;
  }

  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  if (static_cast<long long>(cinfo.image_width) * cinfo.image_height > kMaxJpegPixels) {
    jpeg_destroy_decompress(&cinfo);
    SetMessage(message, "picture too large");
    return false;
  }
  out->components = cinfo.num_components;
  out->progressive = cinfo.progressive_mode != 0;
  out->jfif = cinfo.saw_JFIF_marker != 0;
  cinfo.out_color_space = JCS_RGB;

  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 3) {
    jpeg_destroy_decompress(&cinfo);
    SetMessage(message, "not an RGB picture");
    return false;
  }
  out->width = static_cast<int>(cinfo.output_width);
  out->height = static_cast<int>(cinfo.output_height);
  const std::size_t stride = std::size_t(cinfo.output_width) * 3;
  try {
    out->rgb.assign(stride * cinfo.output_height, 0);
  } catch (const std::bad_alloc&) {
    jpeg_destroy_decompress(&cinfo);
    SetMessage(message, "out of memory");
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->rgb.data() + stride * cinfo.output_scanline;
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
      // Only a suspending source returns no line, and ours never suspends.
      jpeg_destroy_decompress(&cinfo);
      SetMessage(message, "no scanline");
      return false;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

std::optional<TDecodedJpeg> DecodeJpeg(const QByteArray& data, std::string* why) {
  TDecodedJpeg picture;
  char message[JMSG_LENGTH_MAX] = {};
  const bool ok = Decompress(reinterpret_cast<const unsigned char*>(data.constData()),
                             static_cast<unsigned long>(data.size()), &picture, message);
  if (why) *why = ok ? std::string() : std::string(message);
  if (!ok) return std::nullopt;
  return picture;
}

QImage ToImage(const TDecodedJpeg& picture) {
  QImage image(picture.width, picture.height, QImage::Format_RGB888);
  if (image.isNull()) return image;
  const std::size_t stride = std::size_t(picture.width) * 3;
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(image.scanLine(y), picture.rgb.data() + stride * std::size_t(y), stride);
  return image;
}

QByteArray AboutPictureBytes() {
  RegisterAboutResources();
  QFile file(QStringLiteral(":/about.jpg"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QPixmap AboutPicture() {
  const auto picture = DecodeJpeg(AboutPictureBytes());
  if (!picture) return {};
  return QPixmap::fromImage(ToImage(*picture));
}

}  // namespace alvo
