// Program start: the five windows in their order, then the message loop
// until the main window closes or a termination signal ends it.
#include <QTranslator>
#include <cstdio>

#include "app/program.h"
#include "app/signal_end.h"
#include "platform/ansi.h"
#include "platform/application.h"
#include "platform/termination_signals.h"

int main(int argc, char** argv) {
  // Without the code page every text would travel and show empty, unsaid.
  if (!alvo::AnsiCodePageAvailable()) {
    std::fputs("alvo-konfig: biblioteka Qt nie ma konwertera Windows-1250 (zbudowana bez ICU), "
               "a bez niego żaden tekst nie dotrze do sterownika ani do pliku\n",
               stderr);
    return 1;
  }
  alvo::TQtApplication app(argc, argv);
  QTranslator qtTexts;
  alvo::LoadQtTranslation(qtTexts);
  alvo::PrepareApplication();
  alvo::ProgramWindows windows;
  alvo::TSignalEnd signalEnd(windows.MainWindow());
  if (QString error; !signalEnd.Install(error))
    std::fprintf(stderr, "alvo-konfig: %s; Ctrl+C, kill or a closed terminal end the program without closing the port\n",
                 qPrintable(error));
  windows.MainWindow().SetMainForm(true);
  windows.MainWindow().Show();
  const int status = app.exec();
  // A signal noted as the loop ended, before the loop could take it.
  return alvo::TerminationRequested() ? alvo::ExitStatus() : status;
}
