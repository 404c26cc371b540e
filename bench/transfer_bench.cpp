// The whole configuration read from and written back to the simulated
// controller on a line paced at 4800 baud, through the real window code. The
// floor of each direction is the wire time of its 50 requests and replies
// and the 10 ms pause the program makes at each block.
#include <QApplication>
#include <cstdio>

#include "app/main_window.h"
#include "bench/line_bench.h"
#include "config/config_blocks.h"
#include "link/frame_codec.h"

using namespace alvo;

int main(int argc, char** argv) {
  bench::LineBench line(argc, argv);
  if (!line.LogIn()) return 1;
  constexpr double kPause = 0.010;

  double downloadBytes = 0;
  for (int k = 1; k <= kConfigBlockCount; ++k) {
    const std::size_t reply = line.Sim().WithController([k](sim::TSimController& c) { return c.Store().Block(k).size(); });
    downloadBytes += (kFrameOverhead + kReadBlockPayload.size()) + (kFrameOverhead + reply);
  }
  double uploadBytes = 0;
  // Three rounds: a figure of one run on a shared machine says little.
  for (int round = 1; round <= 3; ++round) {
    const bench::Stopwatch download;
    line.Main().Pobierz1->trigger();
    bench::Report("download, 50 blocks", download, downloadBytes / bench::kLineBytesPerSecond + kConfigBlockCount * kPause);
    if (!line.Main().Icon_put->Enabled()) {
      std::fprintf(stderr, "the download did not end\n");
      return 1;
    }
    uploadBytes = 0;
    for (const TConfigBlock& block : ConfigBlocks)
      uploadBytes += (kFrameOverhead + line.Main().EncodeConfigBlock(block).size()) + kFrameOverhead;
    const bench::Stopwatch upload;
    line.Main().Zapisz1->trigger();
    bench::Report("upload, 50 blocks", upload, uploadBytes / bench::kLineBytesPerSecond + kConfigBlockCount * kPause);
  }
  const bool whole = line.Main().Icon_put->Enabled() && line.Main().Link().LoggedIn == 1;
  std::printf("transfers %s\n", whole ? "complete" : "STOPPED");
  return whole ? 0 : 1;
}
