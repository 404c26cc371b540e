/*
 * Stands in for the program's presenter for as long as it lives: the constructor installs it and
 * the destructor removes it. Each beep, message box, file dialog and shell open is recorded in
 * order in log_. A file dialog takes its answer from the front of fileAnswers and returns none
 * once they run out. Optional hooks let a test act when a box or dialog is shown, and beeps, boxes
 * and sequence read the log back.
 */
#include "recording_presenter.h"

namespace alvo::test {

RecordingPresenter::RecordingPresenter() { SetPresenter(this); }
RecordingPresenter::~RecordingPresenter() { SetPresenter(nullptr); }

// A beep has no kind, text or request, so it is recorded as a plain entry with both left empty.
void RecordingPresenter::Beep() { log_.push_back({Shown::What::Beep, TMsgDlgType::mtCustom, {}, {}}); }

void RecordingPresenter::ShowBox(TMsgDlgType type, const QString& text) {
  log_.push_back({Shown::What::Box, type, text, {}});
  // The hook receives the entry already in the log, so it sees the box exactly as it was recorded.
  if (onBox) onBox(log_.back());
}

std::optional<QString> RecordingPresenter::OpenFileName(const FileDialogRequest& request) {
  return FileDialog(Shown::What::OpenDialog, request);
}

std::optional<QString> RecordingPresenter::SaveFileName(const FileDialogRequest& request) {
  return FileDialog(Shown::What::SaveDialog, request);
}

std::optional<QString> RecordingPresenter::FileDialog(Shown::What what, const FileDialogRequest& request) {
  log_.push_back({what, TMsgDlgType::mtCustom, {}, request});
  // A copy: the hook may pump messages, and what they show grows the log.
  if (onFileDialog) onFileDialog(Shown(log_.back()));
  // With no answers queued, every dialog returns no file name.
  if (fileAnswers.empty()) return std::nullopt;
  auto answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

void RecordingPresenter::ShellOpen(const QString& address) {
  log_.push_back({Shown::What::ShellOpen, TMsgDlgType::mtCustom, address, {}});
}

int RecordingPresenter::beeps() const {
  int n = 0;
  // Each beep entry adds 1 and any other entry adds 0.
  for (const auto& s : log_) n += s.what == Shown::What::Beep;
  return n;
}

QStringList RecordingPresenter::boxes() const {
  QStringList out;
  for (const auto& s : log_)
    if (s.what == Shown::What::Box) out << s.text;
  return out;
}

// The word sequence puts before a box's text, for example "warning" in "warning:Port busy".
QString KindName(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning: return QStringLiteral("warning");
    case TMsgDlgType::mtError: return QStringLiteral("error");
    case TMsgDlgType::mtInformation: return QStringLiteral("information");
    case TMsgDlgType::mtCustom: return QStringLiteral("plain");
  }
  // A value outside the four listed kinds gets an empty name.
  return {};
}

QStringList RecordingPresenter::sequence() const {
  QStringList out;
  for (const auto& s : log_) {
    switch (s.what) {
      case Shown::What::Beep: out << QStringLiteral("beep"); break;
      // A box reads as its kind and text joined by a colon; a shell open reads as "shell:"
      // followed by the address.
      case Shown::What::Box: out << KindName(s.type) + u':' + s.text; break;
      case Shown::What::OpenDialog: out << QStringLiteral("open-dialog"); break;
      case Shown::What::SaveDialog: out << QStringLiteral("save-dialog"); break;
      case Shown::What::ShellOpen: out << QStringLiteral("shell:") + s.text; break;
    }
  }
  return out;
}

}  // namespace alvo::test
