// Program start: the five windows in their order, then the message loop.
#include <memory>

#include "app/about_box.h"
#include "app/main_window.h"
#include "config/progress_window.h"
#include "firmware/firmware_dialog.h"
#include "link/password_dialog.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  using namespace alvo;
  TQtApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("ALVO Konfig"));

  // Created first, so it is the main window: closing it ends the program.
  auto mainWindow = std::make_unique<TMain>();
  mainWindow->SetMainForm(true);
  // The start-up instances of the three dialogs are never shown.
  auto passwordDialog = std::make_unique<TFhaslo_nowe>(nullptr);
  Fhaslo_nowe = passwordDialog.get();
  auto firmwareDialog = std::make_unique<TFboot>(nullptr);
  Fboot = firmwareDialog.get();
  auto aboutBox = std::make_unique<TFInfo>(nullptr);
  FInfo = aboutBox.get();
  auto progressWindow = std::make_unique<TFormProgres>(mainWindow.get());
  FormProgres = progressWindow.get();

  mainWindow->Show();
  const int result = app.exec();

  FormProgres = nullptr;
  FInfo = nullptr;
  Fboot = nullptr;
  Fhaslo_nowe = nullptr;
  return result;
}
