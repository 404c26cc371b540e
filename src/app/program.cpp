/*
 * Prepares the application and creates the program's windows. LoadQtTranslation either installs
 * the Polish Qt texts or reports the failure in one line on standard error. ProgramWindows creates
 * the main window first, then the three dialogs and the progress window, and publishes each one
 * through its global. Its destructor clears those globals before the members free the windows.
 */
#include "app/program.h"

#include <QTranslator>
#include <cstdio>

#include "platform/light_palette.h"
#include "platform/window_font.h"

namespace alvo {

void PrepareApplication() {
  Application.Title = QStringLiteral("ALVO Konfig");
  UseLightPalette();
  UseWindowFont();
}

bool LoadQtTranslation(QTranslator& translator, const QString& folder) {
  QString failure;
  // Returns true only if the file both loads and installs; otherwise it prints one line and
  // returns false.
  if (!translator.load(QStringLiteral("qtbase_pl"), folder))
    failure = QStringLiteral("cannot load qtbase_pl.qm from %1 (Debian package qt6-translations-l10n)").arg(folder);
  else if (!QCoreApplication::installTranslator(&translator))
    failure = QStringLiteral("cannot install %1").arg(translator.filePath());
  if (failure.isEmpty()) return true;
  std::fprintf(stderr, "%s: %s; Qt's dialogs and menus stay English\n",
               qPrintable(QCoreApplication::applicationName()), qPrintable(failure));
  return false;
}

// Only the progress window is parented, to the main window; the three dialogs are created without
// an owner.
ProgramWindows::ProgramWindows()
    : main_(std::make_unique<TMain>()),
      password_(std::make_unique<TFhaslo_nowe>(nullptr)),
      firmware_(std::make_unique<TFboot>(nullptr)),
      about_(std::make_unique<TFInfo>(nullptr)),
      progress_(std::make_unique<TFormProgres>(main_.get())) {
  Fhaslo_nowe = password_.get();
  Fboot = firmware_.get();
  FInfo = about_.get();
  FormProgres = progress_.get();
}

// The globals are cleared here, before the members are destroyed in reverse order, progress window
// first and main window last.
ProgramWindows::~ProgramWindows() {
  FormProgres = nullptr;
  FInfo = nullptr;
  Fboot = nullptr;
  Fhaslo_nowe = nullptr;
}

}  // namespace alvo
