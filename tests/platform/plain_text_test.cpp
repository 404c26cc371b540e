// Texts from outside the program (a file's name, the system's reason, the
// controller's reply) shown in a box, a hint, a label or the status bar are
// shown as they are and never read as markup: a picture a tag names is never
// loaded. Driven with a real named pipe in the picture's place, which Qt would
// wait on for ever; the test's own writer lets such a wait end, so a fault
// fails the test instead of freezing it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHelpEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/controls.h"
#include "platform/presenter.h"
#include "support/qt_printers.h"
#include "support/when_modal_opens.h"

namespace alvo {
namespace {

// A named pipe that reports whether anyone opened it to read. While it
// watches, a reader waiting on it is let go at once: the watch opens the
// writing end (which succeeds only while a reader has the pipe open) and
// closes it again, so the reader sees the end of the data.
class PipeWatch {
 public:
  PipeWatch() : path_(dir_.filePath(QStringLiteral("pipe"))) {
    made_ = mkfifo(path_.toLocal8Bit().constData(), 0600) == 0;
    watcher_ = std::thread([this] {
      const QByteArray path = path_.toLocal8Bit();
      while (!stop_) {
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          opened_ = true;
          ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~PipeWatch() {
    stop_ = true;
    watcher_.join();
  }
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;

  bool Made() const { return made_; }
  QString Path() const { return path_; }
  bool Opened() const { return opened_; }

 private:
  QTemporaryDir dir_;
  QString path_;
  bool made_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread watcher_;
};

class PlainText : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pipe.Made()) << pipe.Path().toStdString(); }

  PipeWatch pipe;
  // A folder's name may hold a tag, and the tag a path; the second holds the
  // entity Qt also takes as a sign of markup.
  const QStringList texts{
      QStringLiteral("Nie można otworzyć pliku /home/jan/Pobrane/<img src=%1>/alvo.cfg").arg(pipe.Path()),
      QStringLiteral("/media/usb/a &lt; b/<b>konfiguracja</b>.cfg"),
  };
};

TEST_F(PlainText, AMessageBoxShowsItsTextAsItIs) {
  for (const QString& text : texts) {
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    test::WhenModalOpens([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_TRUE(box);
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_TRUE(label);
      format = label->textFormat();
      shown = label->text();
      box->grab();  // painted as a user sees it
      box->done(0);
    });
    DesktopPresenter().ShowBox(TMsgDlgType::mtError, text);
    EXPECT_EQ(format, Qt::PlainText) << text.toStdString();
    EXPECT_EQ(shown, text);
  }
  EXPECT_FALSE(pipe.Opened()) << "the picture a tag names was loaded";
}

TEST_F(PlainText, AMessageBoxKeepsTheLineBreaksOfTheProgramsOwnTexts) {
  const QString text = QStringLiteral("Nie można wysłać pola „IN1”\nTekst może mieć do 252 znaków, ten ma 300");
  int height = 0;
  int lineHeight = 0;
  test::WhenModalOpens([&](QWidget* modal) {
    auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(label);
    height = label->sizeHint().height();
    lineHeight = label->fontMetrics().height();
    modal->close();
  });
  DesktopPresenter().ShowBox(TMsgDlgType::mtError, text);
  EXPECT_GE(height, 2 * lineHeight) << "two lines";
  EXPECT_LT(height, 3 * lineHeight);
}

// A window with a control of each kind that shows a hint, the mouse resting on it.
class Hints : public PlainText {
 protected:
  void SetUp() override {
    PlainText::SetUp();
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{label, edit, list}) layout->addWidget(w);
    label->SetCaption(QStringLiteral("alvo.afw"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void TearDown() override { QToolTip::hideText(); }

  // The hint shown for the mouse resting on `under`, as plain text; empty if none shows.
  static QString ShownHint(QWidget* under) {
    const QPoint pos(2, 2);
    QHelpEvent rest(QEvent::ToolTip, pos, under->mapToGlobal(pos));
    QApplication::sendEvent(under, &rest);
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* tip = qobject_cast<QLabel*>(w);
      if (!tip || !w->inherits("QTipLabel") || !w->isVisible()) continue;
      tip->grab();  // painted as a user sees it
      if (tip->textFormat() == Qt::PlainText || !Qt::mightBeRichText(tip->text())) return tip->text();
      QTextDocument shown;
      shown.setHtml(tip->text());
      return shown.toPlainText();
    }
    return QString();
  }

  QWidget window;
  TLabel* label = new TLabel;
  TEdit* edit = new TEdit;
  TComboBox* list = new TComboBox;
};

TEST_F(Hints, AHintShowsAsItIsAndIsKeptAsSet) {
  const struct {
    const char* name;
    std::function<void(const QString&)> set;
    std::function<QString()> get;
    QWidget* under;  // where the mouse rests: a list's hint is its field's
  } controls[] = {
      {"label", [this](const QString& h) { label->SetHint(h); }, [this] { return label->Hint(); }, label},
      {"edit", [this](const QString& h) { edit->SetHint(h); }, [this] { return edit->Hint(); }, edit},
      {"list", [this](const QString& h) { list->SetHint(h); }, [this] { return list->Hint(); }, list->lineEdit()},
  };
  for (const auto& c : controls) {
    for (const QString& text : texts) {
      c.set(text);
      EXPECT_EQ(ShownHint(c.under), text) << c.name;
      EXPECT_EQ(c.get(), text) << c.name;
      QToolTip::hideText();
    }
  }
  EXPECT_FALSE(pipe.Opened()) << "the picture a tag names was loaded";
}

TEST_F(Hints, TheProgramsOwnHintsShowAsTheyDid) {
  // Qt's own display for what is plain anyway, line break included.
  for (const QString& text : {QStringLiteral("Czy wysłać SMS z potwierdzeniem wykonania operacji na wyjściach"),
                              QStringLiteral("Pierwsza linia\ndruga linia")}) {
    edit->SetHint(text);
    EXPECT_EQ(ShownHint(edit), text);
    bool plain = false;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("QTipLabel") && w->isVisible()) plain = qobject_cast<QLabel*>(w)->text() == text;
    EXPECT_TRUE(plain) << text.toStdString() << ": given to Qt as it is";
    QToolTip::hideText();
  }
}

TEST_F(PlainText, ALabelAndTheStatusBarShowTheirTextsAsTheyAre) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* label = new TLabel;
  auto* bar = new TStatusBar;
  layout->addWidget(label);
  layout->addWidget(bar);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QLabel* panel = bar->findChild<QLabel*>();
  ASSERT_TRUE(panel);
  for (const QString& text : texts) {
    label->SetCaption(text);
    bar->SetPanelText(text);
    window.grab();  // painted as a user sees it
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->Caption(), text);
    EXPECT_EQ(panel->textFormat(), Qt::PlainText);
    EXPECT_EQ(bar->PanelText(), text);
  }
  EXPECT_FALSE(pipe.Opened()) << "the picture a tag names was loaded";
}

}  // namespace
}  // namespace alvo
