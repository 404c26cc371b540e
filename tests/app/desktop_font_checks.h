#pragma once
// What the desktop's font size must not change: the main window fits a
// 1366 x 768 laptop screen below a desktop panel and a title bar, menus,
// hints and message boxes take the windows' font, and no window of a fixed
// size cuts a text.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QToolTip>
#include <string>

#include "app/program.h"
#include "main_window_lookup.h"
#include "platform/window_font.h"
#include "support/recording_presenter.h"
#include "support/shown_texts.h"

namespace alvo::test {

// A 1366 x 768 screen less a 44-pixel desktop panel and a title bar.
constexpr QSize kLaptopRoom(1366, 690);

// The program's windows as it makes them at start, the main window shown.
class StartedWindows {
 public:
  StartedWindows() {
    PrepareApplication();
    windows_ = std::make_unique<ProgramWindows>();
    LayOut(main());
  }
  ~StartedWindows() { Application.OnException = nullptr; }
  TMain& main() { return windows_->MainWindow(); }

 private:
  std::unique_ptr<ProgramWindows> windows_;
};

inline void ExpectTheWindowsFont(const QFont& font, const std::string& what) {
  EXPECT_EQ(font.pointSize(), kWindowFontPoints) << what;
  EXPECT_EQ(font.family(), QApplication::font().family()) << what;
}

inline void ExpectFitsAndWhole(TMain& main, const std::string& when) {
  const QSize size = main.size();
  EXPECT_LE(size.width(), kLaptopRoom.width()) << when;
  EXPECT_LE(size.height(), kLaptopRoom.height()) << when;
  EXPECT_LE(main.minimumSize().height(), kLaptopRoom.height()) << when;

  ExpectTheWindowsFont(main.font(), when + ": the main window");
  ExpectTheWindowsFont(main.MainMenu->font(), when + ": the menu bar");
  for (QAction* item : main.MainMenu->actions())
    ExpectTheWindowsFont(item->menu()->font(), when + ": the menu " + item->text().toStdString());
  ExpectTheWindowsFont(QToolTip::font(), when + ": hints");
  QMessageBox box(QMessageBox::Information, QStringLiteral("Informacja"), QStringLiteral("Hasło zmienione"));
  ExpectTheWindowsFont(box.font(), when + ": message boxes");

  ExpectCaptionsWhole(main, when + ", main window");

  // The firmware dialog as after a pick from deep folders.
  RecordingPresenter presenter;
  TFboot firmware(&main);
  firmware.Show();
  presenter.fileAnswers.push_back(QStringLiteral("/home/użytkownik/Pobrane/ALVO/aktualizacje/2024/") +
                                  QString(40, QLatin1Char('f')) + QStringLiteral(".afw"));
  QTest::mouseClick(firmware.Button1, Qt::LeftButton);
  EXPECT_FALSE(firmware.LabelNazwaPliku->Caption().isEmpty()) << when;
  firmware.BarBoot->SetVisible(true);
  QCoreApplication::processEvents();
  ExpectCaptionsWhole(firmware, when + ", firmware dialog");
  EXPECT_EQ(firmware.size(), QSize(177, 113)) << when;
  firmware.Close();

  TFormProgres progress(&main);
  progress.Show();
  progress.Panel_bar->SetVisible(true);
  for (const QString& caption :
       {QStringLiteral("Pobieram konfiguracje sterownika"), QStringLiteral("Wysyłam konfiguracje do nadajnika")}) {
    progress.Label_Bar->SetCaption(caption);
    QCoreApplication::processEvents();
    ExpectCaptionsWhole(progress, when + ", progress window");
  }
  progress.Close();

  for (TForm* dialog : std::initializer_list<TForm*>{FInfo, Fhaslo_nowe}) {
    dialog->Show();
    QCoreApplication::processEvents();
    ExpectCaptionsWhole(*dialog, when + ", " + dialog->Caption().toStdString());
    dialog->Close();
  }
}

}  // namespace alvo::test
