#pragma once
// Reading the whole configuration from the controller and writing it back,
// block by block in the order of the block table, with the progress window.
// Each stops at the first block that gets no reply; the upload also at the
// first text too long for a frame.
#include <QString>
#include <QWidget>

#include "platform/bytes.h"

namespace alvo {

class TMain;
struct TConfigBlock;

class TConfigTransfer {
 public:
  explicit TConfigTransfer(TMain& main) : main_(main) {}

  void DownloadConfig();
  void UploadConfig();

  // A transfer is under way. Its menu items are disabled meanwhile, and a
  // second transfer asked for inside one of its waits is not started.
  bool Running() const { return running_; }

 private:
  void Begin();
  void ShowProgress(const QString& label);
  void End();
  // The waits take input, so a row's controls may have changed since its
  // payload was built: only a row that still encodes to the bytes its write
  // carried shows what the controller now holds.
  bool StillShows(const TConfigBlock& block, const Bytes& sent) const;
  // The control a row's payload comes from, by which the user knows it.
  const QWidget& FieldOf(const TConfigBlock& block) const;

  TMain& main_;
  bool running_ = false;
};

}  // namespace alvo
