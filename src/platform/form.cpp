#include "form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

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
  setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
}

void TForm::Close() { close(); }

void TForm::closeEvent(QCloseEvent* event) {
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) Application.Invoke(this, [&] { OnClose(this, action); });
  if (action == TCloseAction::caNone) {
    event->ignore();
    return;
  }
  event->accept();
  if (modalLoop_) modalLoop_->exit();
  if (mainForm_) QCoreApplication::quit();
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
