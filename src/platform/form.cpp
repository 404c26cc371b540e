#include "form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>

#include "termination_signals.h"

namespace alvo {

TForm::TForm(QWidget* owner) : TControl<QWidget>(owner, owner ? Qt::Dialog : Qt::Window) {
  SetColorRole(clBtnFace, QPalette::Window, false);
  InstallFocusTracking();
}

TForm::~TForm() {
  if (modalLoop_) modalLoop_->exit();
}

void TForm::SetCaption(const QString& caption) {
  caption_ = caption;
  setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
}

void TForm::SetFixedDialogBorder() {
  setWindowFlags((windowFlags() & ~(Qt::WindowMinMaxButtonsHint)) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm::Show() {
  show();
  raise();
  activateWindow();
}

void TForm::Hide() { hide(); }

void TForm::ShowModal() {
  // The form may be destroyed by a handler run inside its own loop.
  const QPointer<TForm> self(this);
  setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  modalLoop_ = &loop;
  for (;;) {
    closeAsked_ = false;
    // Exiting the loop ends exec() only once the event being dispatched, with
    // every handler and wait nested in it, has returned.
    loop.exec(QEventLoop::DialogExec);
    if (!self) return;
    // The loop also ends without a close asked for, when the program quits.
    if (!closeAsked_) break;
    closingModal_ = true;
    const bool closed = close();
    if (!self) return;
    closingModal_ = false;
    if (closed) break;
  }
  modalLoop_ = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
}

void TForm::Close() { close(); }

void TForm::closeEvent(QCloseEvent* event) {
  if (modalLoop_ && !closingModal_) {
    event->ignore();
    closeAsked_ = true;
    modalLoop_->exit();
    return;
  }
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) Application.Invoke(this, [&] { OnClose(this, action); });
  if (action == TCloseAction::caNone) {
    event->ignore();
    return;
  }
  event->accept();
  if (!mainForm_) return;
  // A signal noted during the close's pause has already ended every loop
  // with its status, which a quit would turn into 0.
  if (TerminationRequested())
    QCoreApplication::exit(ExitStatus());
  else
    QCoreApplication::quit();
}

void TForm::showEvent(QShowEvent* event) {
  TControl<QWidget>::showEvent(event);
  if (!event->spontaneous()) Center();
}

void TForm::Center() {
  if (position_ == TPosition::poDesigned) return;
  adjustSize();
  QRect area;
  QWidget* owner = Application.MainForm ? Application.MainForm->window() : nullptr;
  if (position_ == TPosition::poMainFormCenter && owner && owner != this && owner->isVisible()) {
    area = owner->frameGeometry();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  if (area.isValid()) move(area.center() - rect().center());
}

}  // namespace alvo
