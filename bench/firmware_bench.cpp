// A 32,768-byte firmware payload through the simulated bootloader on a line
// paced at 4800 baud, driven through the real firmware dialog. The floor is
// the wire time of the 256 block frames and their acknowledgements, of the
// restart and end frames, and the 2 s, 2 s and 1 s pauses of the upload.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "app/main_window.h"
#include "bench/line_bench.h"
#include "firmware/firmware_dialog.h"
#include "firmware/firmware_image.h"
#include "link/frame_codec.h"
#include "support/when_modal_opens.h"

using namespace alvo;

int main(int argc, char** argv) {
  bench::LineBench line(argc, argv);
  if (!line.LogIn()) return 1;

  Bytes file = "afw";
  for (std::size_t i = 0; i < kMaxFirmwarePayload; ++i) file.push_back(static_cast<char>((i * 131 + 17) & 0xFF));
  char check = 0;
  for (char c : file) check = static_cast<char>(check ^ c);
  file.push_back(check);
  const QString path = line.Folder() + QStringLiteral("/bench.afw");
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(file.data(), static_cast<qint64>(file.size())) != static_cast<qint64>(file.size())) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return 1;
  }
  out.close();
  line.Presenter().file = path;

  const std::size_t blocks = kMaxFirmwarePayload / kBootBlockBytes;
  const double wire = (blocks * (kFrameOverhead + 1 + kBootBlockBytes + 1) + 2 * (kFrameOverhead + 1)) /
                      bench::kLineBytesPerSecond;
  const double floorSeconds = wire + 2.0 + 2.0 + 1.0;

  std::optional<bench::Stopwatch> watch;
  test::WhenModalOpens([&](QWidget*) {
    Fboot->Button1->click();
    watch.emplace();
    Fboot->ButtonStart->click();  // returns once the upload has ended and the dialog closed
  });
  line.Main().ButtonFirmware->click();
  if (!watch) return 1;
  bench::Report("firmware 32768 bytes", *watch, floorSeconds);

  const Bytes received = line.Sim().WithController([](sim::TSimController& c) { return c.FirmwareImage(); });
  const bool whole = received == file.substr(3, kMaxFirmwarePayload);
  std::printf("image received %s; boxes: %s\n", whole ? "whole" : "DIFFERENT",
              qPrintable(line.Presenter().boxes.join(QStringLiteral(" | "))));
  return whole ? 0 : 1;
}
