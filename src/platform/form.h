#pragma once
// A window of the program: caption, creation and close handlers, shown
// modelessly or modally.
#include <QWidget>
#include <functional>

#include "controls.h"

class QEventLoop;

namespace alvo {

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(QObject* Sender, TCloseAction& Action)>;

enum class TPosition { poDesigned, poScreenCenter, poMainFormCenter };

class TForm : public TControl<QWidget> {
  Q_OBJECT

 public:
  // A form with an owner is a dialog of that owner's window.
  explicit TForm(QWidget* owner = nullptr);
  ~TForm() override;

  TNotifyEvent OnCreate;
  TCloseEvent OnClose;

  QString Caption() const { return caption_; }
  // The title bar shows exactly the caption, an empty one included (Qt would
  // put the program's file name into an empty title bar).
  void SetCaption(const QString& caption);
  void SetPosition(TPosition position) { position_ = position; }
  // Only the close button in the title bar, and a size fixed to the contents.
  void SetFixedDialogBorder();

  void Show();
  void Hide();
  // Runs until the form closes; the rest of the program's windows take no input meanwhile.
  // A close asked for while it runs (Close(), the title bar's close button)
  // takes effect once the handler that asked has returned to the modal loop:
  // until then the form stays up and the rest stays blocked. OnClose then
  // runs once, and a caNone keeps the form open.
  void ShowModal();
  void Close();
  bool Modal() const { return modalLoop_ != nullptr; }

  // Closing the main form ends the program, with status 0 unless a
  // termination signal has been noted.
  void SetMainForm(bool mainForm) { mainForm_ = mainForm; }

 protected:
  // Derived forms call this once their controls exist.
  void RunCreateHandler() { Fire(OnCreate, this); }
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Center();

  QString caption_;
  QEventLoop* modalLoop_ = nullptr;
  // A close was asked for while the modal loop ran.
  bool closeAsked_ = false;
  // ShowModal runs that close, back at its loop.
  bool closingModal_ = false;
  TPosition position_ = TPosition::poDesigned;
  bool mainForm_ = false;
};

}  // namespace alvo
