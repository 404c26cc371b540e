#pragma once
// Everything modal or outside the window that the program asks of the
// desktop: message boxes, the beep, file dialogs, the shell's open verb.
// Tests replace the presenter with one that records and answers at once.
#include <QString>
#include <optional>

namespace alvo {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtCustom };

struct FileDialogRequest {
  QString filter;      // "Description|*.ext"
  QString initialDir;  // as the program gives it; a drive root means the user's home
  QString defaultExt;  // added to a name typed without an extension
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void Beep() = 0;
  // A modal box with one OK button; returns when it is dismissed. The text
  // is plain, shown as it is ("\n" breaks a line): no part of it is markup.
  virtual void ShowBox(TMsgDlgType type, const QString& text) = 0;
  // The chosen file's name, or nothing when the user cancels.
  virtual std::optional<QString> OpenFileName(const FileDialogRequest& request) = 0;
  virtual std::optional<QString> SaveFileName(const FileDialogRequest& request) = 0;
  // The result is not reported: callers never look at it.
  virtual void ShellOpen(const QString& address) = 0;
};

// The presenter in use; the desktop one unless a test set another.
Presenter& CurrentPresenter();
// Passing nullptr restores the desktop presenter.
void SetPresenter(Presenter* presenter);

// The desktop presenter: QMessageBox, QFileDialog, QApplication::beep, QDesktopServices.
class DesktopPresenter : public Presenter {
 public:
  void Beep() override;
  void ShowBox(TMsgDlgType type, const QString& text) override;
  std::optional<QString> OpenFileName(const FileDialogRequest& request) override;
  std::optional<QString> SaveFileName(const FileDialogRequest& request) override;
  void ShellOpen(const QString& address) override;
};

void Beep();
void MessageDlg(const QString& text, TMsgDlgType type);
void ShowMessage(const QString& text);

}  // namespace alvo
