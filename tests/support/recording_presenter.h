#pragma once
// A presenter for tests: records what the program showed, in order, with
// its beeps, and answers at once.
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/presenter.h"

namespace alvo::test {

struct Shown {
  enum class What { Beep, Box, OpenDialog, SaveDialog, ShellOpen } what;
  TMsgDlgType type = TMsgDlgType::mtCustom;  // for boxes
  QString text;                              // box text, or the address opened
  FileDialogRequest request;                 // for file dialogs
};

class RecordingPresenter : public Presenter {
 public:
  // Installs itself for its lifetime.
  RecordingPresenter();
  ~RecordingPresenter() override;

  void Beep() override;
  void ShowBox(TMsgDlgType type, const QString& text) override;
  std::optional<QString> OpenFileName(const FileDialogRequest& request) override;
  std::optional<QString> SaveFileName(const FileDialogRequest& request) override;
  void ShellOpen(const QString& address) override;

  // Answers for the file dialogs, used in order; none left means cancel.
  std::deque<std::optional<QString>> fileAnswers;
  // Called while a box is "open", before it returns.
  std::function<void(const Shown&)> onBox;
  // Called while a file dialog is "open", before it gives its answer.
  std::function<void(const Shown&)> onFileDialog;

  const std::vector<Shown>& log() const { return log_; }
  void clear() { log_.clear(); }
  int beeps() const;
  // The texts of the boxes shown, in order.
  QStringList boxes() const;
  // "beep" and "<kind>:<text>" entries in order, for checking sequences.
  QStringList sequence() const;

 private:
  std::optional<QString> FileDialog(Shown::What what, const FileDialogRequest& request);

  std::vector<Shown> log_;
};

QString KindName(TMsgDlgType type);

}  // namespace alvo::test
