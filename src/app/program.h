#pragma once
// The program's five windows, created in their order: the main window, the
// new-password dialog, the firmware dialog, the about box and the progress
// window. Each lives in its global for as long as this object.
#include <QLibraryInfo>
#include <memory>

#include "app/about_box.h"
#include "app/main_window.h"
#include "config/progress_window.h"
#include "firmware/firmware_dialog.h"
#include "link/password_dialog.h"

class QTranslator;

namespace alvo {

// What the program sets on the application before its windows exist: the
// light palette, whatever the desktop's, the windows' 8-point font, whatever
// the desktop's size, and no title that a window's title bar would show.
void PrepareApplication();

// Qt's own texts (file dialogs, standard buttons, an edit's menu) in Polish
// like the window's, whatever the system's locale. When the translation is
// missing Qt stays English, and one line on standard error says so. The
// translator stays installed until it is destroyed.
bool LoadQtTranslation(QTranslator& translator,
                       const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  TMain& MainWindow() { return *main_; }

 private:
  std::unique_ptr<TMain> main_;
  // The start-up instances of the three dialogs are never shown.
  std::unique_ptr<TFhaslo_nowe> password_;
  std::unique_ptr<TFboot> firmware_;
  std::unique_ptr<TFInfo> about_;
  std::unique_ptr<TFormProgres> progress_;
};

}  // namespace alvo
