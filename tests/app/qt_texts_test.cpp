// Qt's own texts in Polish like the window's, under an English locale: the
// file dialogs the program opens, an edit's menu, and Qt's English with one
// line on standard error when the translation is missing. Qt reads the
// locale once, when the application starts, so the test registration starts
// this binary with LANG=C, LC_ALL=C and no LANGUAGE.
#include <unistd.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryFile>

#include "app/program_fixture.h"

namespace alvo {
namespace {

// The desktop's file dialogs; boxes, beeps and links recorded as before.
class RealFileDialogs : public Presenter {
 public:
  explicit RealFileDialogs(test::RecordingPresenter& rest) : rest_(rest) { SetPresenter(this); }
  ~RealFileDialogs() override { SetPresenter(&rest_); }
  RealFileDialogs(const RealFileDialogs&) = delete;
  RealFileDialogs& operator=(const RealFileDialogs&) = delete;

  void Beep() override { rest_.Beep(); }
  void ShowBox(TMsgDlgType type, const QString& text) override { rest_.ShowBox(type, text); }
  std::optional<QString> OpenFileName(const FileDialogRequest& r) override { return desktop_.OpenFileName(r); }
  std::optional<QString> SaveFileName(const FileDialogRequest& r) override { return desktop_.SaveFileName(r); }
  void ShellOpen(const QString& address) override { rest_.ShellOpen(address); }

 private:
  test::RecordingPresenter& rest_;
  DesktopPresenter desktop_;
};

// Calls `action` with the next file dialog once it is up, past any other
// modal window (the firmware dialog) opened on the way; gives up after a
// few seconds, so that a dialog that never comes leaves no poll behind.
void WhenFileDialogOpens(std::function<void(QFileDialog& dialog)> action) {
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [action, poll, clock] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      action(*dialog);
      *poll = nullptr;
    } else if (clock->elapsed() > 5000) {
      *poll = nullptr;
    } else {
      QTimer::singleShot(5, qApp, *poll);
    }
  };
  QTimer::singleShot(0, qApp, *poll);
}

// Title, accept and cancel buttons, and the three field labels, as shown.
QStringList TextsOf(QFileDialog& dialog) {
  QStringList texts{dialog.windowTitle()};
  auto* box = dialog.findChild<QDialogButtonBox*>();
  for (QDialogButtonBox::ButtonRole role : {QDialogButtonBox::AcceptRole, QDialogButtonBox::RejectRole}) {
    QString text = QStringLiteral("<no button>");
    if (box)
      for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == role && b->isVisible()) text = b->text();
    texts << text;
  }
  for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
    auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    texts << (label ? label->text() : QStringLiteral("<no label>"));
  }
  return texts;
}

// Cancels with the dialog's own cancel button, as the user would.
void Cancel(QFileDialog& dialog) {
  auto* box = dialog.findChild<QDialogButtonBox*>();
  QPushButton* cancel = box ? box->button(QDialogButtonBox::Cancel) : nullptr;
  if (cancel) {
    QTest::mouseClick(cancel, Qt::LeftButton);
  } else {
    dialog.reject();
  }
}

// The actions of the menu a right-click on the edit opens, without their
// shortcuts and separators; the menu is closed again. The click goes to the
// window, which turns a right press into the menu event as it does for the
// user (a click sent to the widget itself opens nothing).
QStringList RightClickMenuOf(QLineEdit* edit) {
  QTest::mouseClick(edit->window()->windowHandle(), Qt::RightButton, Qt::NoModifier,
                    edit->mapTo(edit->window(), edit->rect().center()));
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return {QStringLiteral("<no menu>")};
  QStringList texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
  menu->close();
  QApplication::processEvents();
  return texts;
}

class QtTexts : public test::ProgramTest {
 protected:
  void SetUp() override {
    for (const QString& language : QLocale::system().uiLanguages())
      ASSERT_FALSE(language.startsWith(QLatin1String("pl")))
          << "run with an English locale, not " << language.toStdString();
    ASSERT_NE(QLocale().language(), QLocale::Polish);
  }

  // Opens the firmware dialog as the user does and presses its "Plik".
  void PickInTheFirmwareDialog() {
    Click(main().Button_polacz);
    WhenModalOpens([](QWidget*) {
      QTest::mouseClick(Fboot->Button1, Qt::LeftButton);
      Fboot->Close();
    });
    Click(main().ButtonFirmware);
  }
};

TEST_F(QtTexts, FileDialogsOfTheMenuTheToolbarAndTheFirmwareDialogAreQtsOwnInPolish) {
  const QStringList open{"Otwórz", "&Otwórz", "Anuluj", "Szukaj w:", "Nazwa &pliku:", "Pliki rodzaju:"};
  const QStringList save{"Zachowaj jako", "&Zachowaj", "Anuluj", "Szukaj w:", "Nazwa &pliku:", "Pliki rodzaju:"};
  const struct {
    const char* how;
    std::function<void()> open;
    const QStringList& texts;
  } cases[] = {
      {"Plik, Odczyt", [&] { main().Odczyt1->trigger(); }, open},
      {"Plik, Zapis", [&] { main().Zapis1->trigger(); }, save},
      {"toolbar, open", [&] { Click(main().SpeedButton2); }, open},
      {"toolbar, save", [&] { Click(main().SpeedButton1); }, save},
      {"firmware dialog, Plik", [&] { PickInTheFirmwareDialog(); }, open},
  };
  RealFileDialogs dialogs(presenter);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    QStringList shown{QStringLiteral("<no file dialog>")};
    bool drawnByQt = false;
    WhenFileDialogOpens([&](QFileDialog& dialog) {
      shown = TextsOf(dialog);
      // A native dialog hides the widget and takes its texts from elsewhere.
      drawnByQt = !dialog.testAttribute(Qt::WA_DontShowOnScreen);
      Cancel(dialog);
    });
    c.open();
    EXPECT_EQ(shown, c.texts);
    EXPECT_TRUE(drawnByQt);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the cancel button closed the dialog";
  }
  EXPECT_TRUE(presenter.log().empty()) << presenter.sequence().join(u',').toStdString();
}

TEST_F(QtTexts, EditsRightClickMenuIsPolish) {
  const QStringList polish{"&Cofnij", "&Przywróć", "W&ytnij", "S&kopiuj", "&Wklej", "Usuń", "Zaznacz wszystko"};
  for (QLineEdit* edit : {static_cast<QLineEdit*>(main().Edit_IN1N), main().Combo_operator->lineEdit()}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    EXPECT_EQ(RightClickMenuOf(edit), polish);
  }
}

// What `run` writes to standard error, taken at the descriptor.
QString StandardErrorOf(const std::function<void()>& run) {
  QTemporaryFile file;
  if (!file.open()) return QStringLiteral("<cannot capture: %1>").arg(file.errorString());
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  if (saved < 0) return QStringLiteral("<cannot capture>");
  const bool captured = dup2(file.handle(), STDERR_FILENO) >= 0;
  if (captured) run();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  if (!captured) return QStringLiteral("<cannot capture>");
  if (!file.seek(0)) return QStringLiteral("<cannot read back: %1>").arg(file.errorString());
  return QString::fromUtf8(file.readAll());
}

TEST(QtTranslationMissing, ProgramStartsInQtsEnglishAndSaysSoInOneLineOnStandardError) {
  QTemporaryDir empty, broken;
  QFile notATranslation(broken.filePath(QStringLiteral("qtbase_pl.qm")));
  ASSERT_TRUE(notATranslation.open(QIODevice::WriteOnly));
  ASSERT_EQ(notATranslation.write("not a translation"), 17);
  notATranslation.close();
  for (const QTemporaryDir* folder : {&empty, &broken}) {
    SCOPED_TRACE(folder->path().toStdString());
    QTranslator qtTexts;
    bool loaded = true;
    const QString said = StandardErrorOf([&] { loaded = LoadQtTranslation(qtTexts, folder->path()); });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(said.count(u'\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.endsWith(u'\n')) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("qtbase_pl.qm")) && said.contains(folder->path())) << said.toStdString();

    test::RecordingPresenter presenter;
    {
      ProgramWindows windows;
      windows.MainWindow().Show();
      QApplication::setActiveWindow(&windows.MainWindow());
      QApplication::processEvents();
      EXPECT_TRUE(windows.MainWindow().isVisible());
      EXPECT_EQ(RightClickMenuOf(windows.MainWindow().Edit_IN1N),
                (QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}));
    }
    Application.OnException = nullptr;
    EXPECT_TRUE(presenter.log().empty());
  }
}

}  // namespace
}  // namespace alvo
