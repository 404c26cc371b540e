// Program start: the five windows in their order, then the message loop
// until the main window closes.
#include <QTranslator>

#include "app/program.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  alvo::TQtApplication app(argc, argv);
  QTranslator qtTexts;
  alvo::LoadQtTranslation(qtTexts);
  alvo::PrepareApplication();
  alvo::ProgramWindows windows;
  windows.MainWindow().SetMainForm(true);
  windows.MainWindow().Show();
  return app.exec();
}
