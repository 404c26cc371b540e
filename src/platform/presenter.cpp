/*
 * Routes message boxes, the beep, file dialogs and the shell's open verb through one presenter:
 * the desktop one, built on first use, unless SetPresenter installed another. The free functions
 * and the file dialog classes look up CurrentPresenter on each call, so a presenter set later
 * takes effect at once.
 */
#include "presenter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

#include "application.h"

namespace alvo {

namespace {

// Not owned: whoever calls SetPresenter keeps the object alive while it is set.
Presenter* g_presenter = nullptr;

DesktopPresenter& Desktop() {
  static DesktopPresenter desktop;
  return desktop;
}

// "Description|*.a;*.b|Other|*.c" becomes "Description (*.a *.b);;Other (*.c)".
QString QtFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  // Parts are read in pairs, and a trailing description with no pattern is dropped, e.g.
  // "A|*.a;*.b|B" gives "A (*.a *.b)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return out.join(QStringLiteral(";;"));
}

QString LocalFolder(const QString& initialDir) {
  // A drive root such as "C:\" or "D:" is not a local folder, so it and the empty text both fall
  // back to the user's home.
  static const QRegularExpression driveRoot(QStringLiteral("^[A-Za-z]:[\\\\/]?$"));
  if (initialDir.isEmpty() || driveRoot.match(initialDir).hasMatch()) return QDir::homePath();
  return initialDir;
}

std::optional<QString> RunFileDialog(QFileDialog::AcceptMode mode, const FileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), QString(), LocalFolder(request.initialDir),
                     QtFilter(request.filter));
  dialog.setAcceptMode(mode);
  // A typed name of a file that does not exist is accepted in both directions.
  dialog.setFileMode(QFileDialog::AnyFile);
  // Replacing an existing file asks nothing.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!request.defaultExt.isEmpty()) dialog.setDefaultSuffix(request.defaultExt);
  // A cancel, or an accept with no file selected, yields nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace

Presenter& CurrentPresenter() { return g_presenter ? *g_presenter : Desktop(); }
void SetPresenter(Presenter* presenter) { g_presenter = presenter; }

void DesktopPresenter::Beep() { QApplication::beep(); }

void DesktopPresenter::ShowBox(TMsgDlgType type, const QString& text) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString caption = Application.Title;
  // mtCustom keeps the application's title and shows no icon.
  switch (type) {
    case TMsgDlgType::mtWarning: icon = QMessageBox::Warning; caption = QStringLiteral("Ostrzeżenie"); break;
    case TMsgDlgType::mtError: icon = QMessageBox::Critical; caption = QStringLiteral("Błąd"); break;
    case TMsgDlgType::mtInformation: icon = QMessageBox::Information; caption = QStringLiteral("Informacja"); break;
    case TMsgDlgType::mtCustom: break;
  }
  // The text is shown as it is, never read as markup: it may hold a file's
  // name. Plain before the box gets the text, which it measures at once.
  QMessageBox box(icon, caption, QString(), QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.exec();
}

std::optional<QString> DesktopPresenter::OpenFileName(const FileDialogRequest& request) {
  return RunFileDialog(QFileDialog::AcceptOpen, request);
}

std::optional<QString> DesktopPresenter::SaveFileName(const FileDialogRequest& request) {
  return RunFileDialog(QFileDialog::AcceptSave, request);
}

void DesktopPresenter::ShellOpen(const QString& address) {
  // fromUserInput makes a URL from a bare local path or host name as well as from a full address.
  QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

void Beep() { CurrentPresenter().Beep(); }
void MessageDlg(const QString& text, TMsgDlgType type) { CurrentPresenter().ShowBox(type, text); }
void ShowMessage(const QString& text) { CurrentPresenter().ShowBox(TMsgDlgType::mtCustom, text); }

}  // namespace alvo
