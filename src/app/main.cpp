#include "app/main_window.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  alvo::TQtApplication app(argc, argv);
  alvo::TMain mainWindow;
  alvo::Main = &mainWindow;
  mainWindow.SetMainForm(true);
  mainWindow.Show();
  return app.exec();
}
