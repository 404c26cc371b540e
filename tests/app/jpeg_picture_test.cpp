/*
 * Checks the JPEG decoder against the picture shipped in the resources and against streams made on
 * the spot with libjpeg's encoder. Encode builds small baseline, progressive, grey or CMYK streams
 * in memory, the fixture hands each test the shipped bytes, and PixelAt reads the decoder's packed
 * RGB output. The damaged-stream test cuts, patches and pads the shipped stream at the markers it
 * finds there and expects each result to be refused with a reason. It then decodes the sound
 * stream once more, so a refusal must leave nothing behind.
 */
#include "app/jpeg_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

// jpeglib.h needs stdio's FILE declared first.
#include <jpeglib.h>

namespace alvo {
namespace {

// Streams of other kinds than the shipped one, made with libjpeg's encoder.
QByteArray Encode(int width, int height, J_COLOR_SPACE space, int components, bool progressive) {
  // jpeg_std_error installs libjpeg's default handler, whose error exit ends the process, so an
  // encoding failure here stops the whole test program instead of returning.
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  // With a null buffer, jpeg_mem_dest lets the library allocate and grow the output; out and size
  // hold the stream only after jpeg_finish_compress, and the buffer is the caller's to free.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  // jpeg_set_defaults reads in_color_space and input_components, so both must be set before this
  // call.
  jpeg_set_defaults(&cinfo);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(std::size_t(width) * components);
  while (cinfo.next_scanline < cinfo.image_height) {
    // A gradient that shifts from row to row keeps the picture from being flat: in row 2, byte 5
    // gets 5*7 + 2*3 = 41.
    for (std::size_t i = 0; i < row.size(); ++i)
      row[i] = static_cast<unsigned char>((i * 7 + cinfo.next_scanline * 3) & 0xFF);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  QByteArray stream(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
  std::free(out);
  return stream;
}

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const TDecodedJpeg& picture, int x, int y) {
  // Packed RGB, three bytes a pixel, row after row: (98, 16) in a 128-wide picture starts at
  // (16*128 + 98)*3 = 6438.
  const std::size_t i = (std::size_t(y) * picture.width + x) * 3;
  return {picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
}

class AboutPictureTest : public ::testing::Test {
 protected:
  const QByteArray shipped = AboutPictureBytes();
};

TEST_F(AboutPictureTest, ShippedPictureIsAProgressiveJfifColourPictureOf128By88) {
  ASSERT_FALSE(shipped.isEmpty()) << ":/about.jpg is not in the resources";
  std::string why;
  const auto picture = DecodeJpeg(shipped, &why);
  ASSERT_TRUE(picture) << why;
  EXPECT_EQ(picture->width, 128);
  EXPECT_EQ(picture->height, 88);
  EXPECT_EQ(picture->components, 3);
  EXPECT_TRUE(picture->progressive);
  EXPECT_TRUE(picture->jfif);
  ASSERT_EQ(picture->rgb.size(), 128u * 88u * 3u);

  // Dark blue sky at the top left, the red antenna tip, the white lettering.
  const struct {
    int x, y;
    Rgb expected;
  } spots[] = {{1, 1, {18, 38, 82}}, {98, 16, {200, 60, 50}}, {28, 50, {255, 255, 255}}};
  for (const auto& spot : spots) {
    const Rgb seen = PixelAt(*picture, spot.x, spot.y);
    // Lossy coding moves colours, so each channel may stray by up to 40 from the expected value.
    EXPECT_NEAR(seen.r, spot.expected.r, 40) << spot.x << "," << spot.y;
    EXPECT_NEAR(seen.g, spot.expected.g, 40) << spot.x << "," << spot.y;
    EXPECT_NEAR(seen.b, spot.expected.b, 40) << spot.x << "," << spot.y;
  }

  const QImage image = ToImage(*picture);
  ASSERT_EQ(image.size(), QSize(128, 88));
  const Rgb tip = PixelAt(*picture, 98, 16);
  // ToImage must carry the decoded pixel over exactly, so this spot is compared without tolerance.
  EXPECT_EQ(image.pixel(98, 16), qRgb(tip.r, tip.g, tip.b));
  EXPECT_EQ(AboutPicture().size(), QSize(128, 88));
}

TEST(JpegDecoder, ReportsWhatTheStreamIs) {
  const struct {
    const char* what;
    J_COLOR_SPACE space;
    int components;
    bool progressive;
  } kinds[] = {
      {"baseline colour", JCS_RGB, 3, false},
      {"progressive colour", JCS_RGB, 3, true},
      {"grey", JCS_GRAYSCALE, 1, false},
  };
  for (const auto& kind : kinds) {
    const auto picture = DecodeJpeg(Encode(40, 24, kind.space, kind.components, kind.progressive));
    ASSERT_TRUE(picture) << kind.what;
    EXPECT_EQ(picture->width, 40) << kind.what;
    EXPECT_EQ(picture->height, 24) << kind.what;
    EXPECT_EQ(picture->components, kind.components) << kind.what;
    EXPECT_EQ(picture->progressive, kind.progressive) << kind.what;
    // Output is three bytes a pixel for every kind here, the grey stream included, even though its
    // components is 1.
    EXPECT_EQ(picture->rgb.size(), 40u * 24u * 3u) << kind.what;
  }
}

TEST(JpegDecoder, RefusesWhatCannotBeShownAsRgb) {
  // libjpeg has no CMYK-to-RGB conversion; the caller gets no picture, not a crash.
  std::string why;
  EXPECT_FALSE(DecodeJpeg(Encode(16, 16, JCS_CMYK, 4, false), &why));
  EXPECT_FALSE(why.empty());
}

TEST_F(AboutPictureTest, DamagedStreamsAreRefused) {
  // The cuts below need this: with more than 600 bytes, size - 200 lies beyond the fixed lengths
  // up to 300, and size / 2 does too.
  ASSERT_GT(shipped.size(), 600);
  const qsizetype size = shipped.size();
  std::vector<std::pair<std::string, QByteArray>> damaged;
  damaged.emplace_back("empty", QByteArray());
  for (qsizetype length : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(20), qsizetype(160), qsizetype(300),
                           size / 4, size / 2, size - 200, size - 3, size - 2, size - 1})
    damaged.emplace_back("truncated to " + std::to_string(length), shipped.left(length));

  // Copies the shipped stream and overwrites bytes in place from offset at; the copy never grows.
  auto patched = [&](const char* what, qsizetype at, std::initializer_list<unsigned char> bytes) {
    QByteArray copy = shipped;
    qsizetype i = at;
    for (unsigned char b : bytes) copy[i++] = static_cast<char>(b);
    damaged.emplace_back(what, copy);
  };
  patched("start marker", 1, {0xD9});
  const qsizetype sof = shipped.indexOf("\xFF\xC2");
  // indexOf gives -1 when the marker is absent, so this both requires the frame marker and keeps
  // it off offset 0; the patches below count from its 0xFF byte.
  ASSERT_GT(sof, 0);
  patched("frame marker renamed", sof + 1, {0xC7});  // a lossless frame with progressive scans
  patched("frame length", sof + 2, {0x00, 0x01});
  const qsizetype dht = shipped.indexOf("\xFF\xC4");
  ASSERT_GT(dht, 0);
  patched("huffman table length", dht + 2, {0xFF, 0xFF});
  const qsizetype sos = shipped.indexOf("\xFF\xDA");
  ASSERT_GT(sos, 0);
  patched("scan marker", sos + 1, {0x00});
  patched("scan component", sos + 5, {0x09});
  patched("65535 x 65535", sof + 5, {0xFF, 0xFF, 0xFF, 0xFF});

  // A fixed seed makes the noise, and so any failure, the same on every run.
  std::mt19937 random(2024);
  for (int n : {1, 64, 4096}) {
    QByteArray noise(n, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    damaged.emplace_back("noise of " + std::to_string(n), noise);
    damaged.emplace_back("start marker and noise of " + std::to_string(n), QByteArray("\xFF\xD8", 2) + noise);
    // Keeps the stream up to 14 bytes past the scan marker, then appends the random bytes.
    damaged.emplace_back("header and noise of " + std::to_string(n), shipped.left(sos + 14) + noise);
  }

  // EXPECT rather than ASSERT, so every case runs and each failure is reported under its own
  // label.
  for (const auto& [what, stream] : damaged) {
    std::string why;
    EXPECT_FALSE(DecodeJpeg(stream, &why)) << what;
    EXPECT_FALSE(why.empty()) << what;
  }
  // An otherwise sound header of 8000 x 8000 is refused before anything is allocated.
  QByteArray huge = shipped;
  // Only the frame size differs from the sound stream, so the exact reason tells this limit apart
  // from a parse failure.
  huge.replace(sof + 5, 4, QByteArray("\x1F\x40\x1F\x40", 4));
  std::string why;
  EXPECT_FALSE(DecodeJpeg(huge, &why));
  EXPECT_EQ(why, "picture too large");

  // Nothing of a refused stream stays behind to spoil the next one.
  EXPECT_TRUE(DecodeJpeg(shipped));
}

}  // namespace
}  // namespace alvo
