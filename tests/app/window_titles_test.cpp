// Window titles as the window system sees them: run on an X server (the
// test registration starts one), read back from each window's properties.
// Every title bar shows exactly its window's caption, nothing appended.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "app/program.h"
#include "platform/presenter.h"
#include "support/qt_printers.h"

namespace alvo {
namespace {

// Runs the program with LC_ALL set to C.UTF-8 so its output can be decoded as UTF-8. It waits up
// to 5000 ms and returns standard output only.
QString Output(const QString& program, const QStringList& args) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  process.setProcessEnvironment(env);
  process.start(program, args);
  process.waitForFinished(5000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The title the window manager is given (_NET_WM_NAME).
QString TitleBar(QWidget* window) {
  // With -notype, xprop prints a line of the form _NET_WM_NAME = "title", which the expression
  // captures.
  const QString out = Output(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                                     QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")});
  static const QRegularExpression value(QStringLiteral("_NET_WM_NAME = \"(.*)\""));
  const auto match = value.match(out);
  // Without a match, the raw output is returned inside a marker, so a failed comparison shows what
  // xprop printed.
  return match.hasMatch() ? match.captured(1) : QStringLiteral("<none: %1>").arg(out.trimmed());
}

class WindowTitles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Titles are read with X tools, so any platform other than xcb fails at once.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run on an X server";
    PrepareApplication();
    windows = std::make_unique<ProgramWindows>();
  }
  void Shown(QWidget* window) {
    window->show();
    QApplication::processEvents();
  }
  std::unique_ptr<ProgramWindows> windows;
};

TEST_F(WindowTitles, EveryWindowShowsExactlyItsCaption) {
  TMain& main = windows->MainWindow();
  Shown(&main);
  EXPECT_EQ(TitleBar(&main), QStringLiteral("ALVO Konfig v 1.3"));
  TFhaslo_nowe password(&main);
  Shown(&password);
  EXPECT_EQ(TitleBar(&password), QStringLiteral("Fhaslo_nowe"));
  TFboot firmware(&main);
  Shown(&firmware);
  EXPECT_EQ(TitleBar(&firmware), QStringLiteral("Bootloader"));
  TFInfo about(&main);
  Shown(&about);
  EXPECT_EQ(TitleBar(&about), QStringLiteral("O programie"));
  // The progress window has an empty caption, and its title bar shows none.
  Shown(FormProgres);
  // Trimmed because an empty caption may come back as whitespace.
  EXPECT_EQ(TitleBar(FormProgres).trimmed(), QString());
  EXPECT_EQ(FormProgres->Caption(), QString());
}

TEST_F(WindowTitles, MessageBoxesCarryTheirStandardCaptions) {
  windows->MainWindow().Show();
  const struct {
    TMsgDlgType type;
    const char* caption;
  } boxes[] = {{TMsgDlgType::mtError, "Błąd"},
               {TMsgDlgType::mtInformation, "Informacja"},
               {TMsgDlgType::mtWarning, "Ostrzeżenie"},
               {TMsgDlgType::mtCustom, "ALVO Konfig"}};
  for (const auto& box : boxes) {
    QString title;
    // Zero-delay shot that runs inside MessageDlg's modal loop. It waits up to 3000 ms for the
    // box, reads its title and closes it, so MessageDlg returns.
    QTimer::singleShot(0, qApp, [&] {
      QElapsedTimer clock;
      clock.start();
      while (!QApplication::activeModalWidget() && clock.elapsed() < 3000) QApplication::processEvents();
      if (QWidget* modal = QApplication::activeModalWidget()) {
        title = TitleBar(modal);
        modal->close();
      }
    });
    MessageDlg(QStringLiteral("Port COM niedostępny"), box.type);
    EXPECT_EQ(title, QString::fromUtf8(box.caption));
  }
}

// The program itself, started as a user starts it.
TEST(ProgramWindowTitle, TheMainWindowOfTheRunningProgram) {
  QProcess program;
  program.start(QStringLiteral(ALVO_PROGRAM), {});
  ASSERT_TRUE(program.waitForStarted(5000));
  QString windows;
  QElapsedTimer clock;
  clock.start();
  // Polls the root window's children every 100 ms for up to 10 s, until the main title appears.
  while (!windows.contains(QStringLiteral("ALVO Konfig v 1.3")) && clock.elapsed() < 10000) {
    QTest::qWait(100);
    windows = Output(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
  }
  program.kill();
  program.waitForFinished(5000);
  // Matching the quoted title followed by a colon requires the whole window name, not just a
  // prefix of a longer one.
  EXPECT_TRUE(windows.contains(QStringLiteral("\"ALVO Konfig v 1.3\":"))) << windows.toStdString();
}

}  // namespace
}  // namespace alvo
