/*
 * Tests the about box, TFInfo, shown modally over a plain widget standing in for the main window.
 * The tests cover closing it by OK or by the title bar, a click on the link, and its texts and
 * layout. ShowModalAndRun uses a zero-delay timer to run each interaction inside the box's modal
 * loop. A five-second guard timer closes a stuck box, so the test fails instead of hanging. The
 * fixture's recording presenter logs what the box asks for, and its log is checked after each
 * test.
 */
#include "app/about_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/settings.h"
#include "support/recording_presenter.h"

namespace alvo {
namespace {

class AboutBoxTest : public ::testing::Test {
 protected:
  // Runs `whileOpen` inside the box's modal loop; a box that does not close
  // within a few seconds is closed here and the test fails.
  void ShowModalAndRun(TFInfo& box, const std::function<void()>& whileOpen) {
    bool stuck = false;
    // A zero-delay timer fires only once ShowModal's loop is running, so whileOpen sees the box
    // open and modal. With the box as context, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, &box, whileOpen);
    QTimer::singleShot(5000, &box, [&] {
      stuck = true;
      box.Close();
    });
    // ShowModal returns only when the box closes, so the check below runs after whileOpen and any
    // guard.
    box.ShowModal();
    EXPECT_FALSE(stuck) << "the box did not close";
  }

  test::RecordingPresenter presenter;
  QWidget owner;  // stands in for the main window
};

TEST_F(AboutBoxTest, ClosesByOkOrTitleBarAndLeavesNoWindowBehind) {
  const struct {
    const char* how;
    std::function<void(TFInfo&)> close;
  } ways[] = {
      {"OK", [](TFInfo& box) { QTest::mouseClick(box.Button1, Qt::LeftButton); }},
      {"title bar", [](TFInfo& box) { box.Close(); }},
  };
  // The count taken before the rounds lets each pass check that destroying a closed box leaves no
  // top-level window behind.
  const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
  // Three rounds of both ways catch any state that one showing leaves for the next.
  for (int round = 0; round < 3; ++round) {
    for (const auto& way : ways) {
      auto box = std::make_unique<TFInfo>(&owner);
      ShowModalAndRun(*box, [&] {
        EXPECT_TRUE(box->isVisible()) << way.how;
        EXPECT_EQ(QApplication::activeModalWidget(), box.get()) << way.how;
        EXPECT_EQ(box->focusWidget(), box->Button1) << way.how;
        way.close(*box);
      });
      EXPECT_FALSE(box->isVisible()) << way.how;
      EXPECT_FALSE(box->Modal()) << way.how;
      box.reset();
      EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore) << way.how << ", round " << round;
    }
  }
  // Neither way of closing asks the presenter for anything.
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(AboutBoxTest, LinkAsksTheShellToOpenTheAddressAndTheBoxStaysOpen) {
  TFInfo box(&owner);
  ShowModalAndRun(box, [&] {
    QTest::mouseClick(box.Label1, Qt::LeftButton);
    // Look again once whatever the click queued has run.
    QTimer::singleShot(0, &box, [&] {
      EXPECT_TRUE(box.isVisible());
      EXPECT_TRUE(box.Modal());
      box.Close();
    });
  });
  // The link click must produce exactly one request: a shell open of the link address.
  ASSERT_EQ(presenter.log().size(), 1u);
  EXPECT_EQ(presenter.log()[0].what, test::Shown::What::ShellOpen);
  EXPECT_EQ(presenter.log()[0].text, AboutLinkAddress());
}

TEST_F(AboutBoxTest, ShowsThePictureNameAndLink) {
  TFInfo box(&owner);
  box.Show();
  EXPECT_EQ(box.Caption(), QStringLiteral("O programie"));
  // No minimise or maximise button, but a close button, and minimum equal to maximum, so the size
  // is fixed.
  EXPECT_FALSE(box.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(box.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "the box can be resized";

  // The picture, unscaled, at the panel's top left.
  EXPECT_EQ(box.Image1->pixmap().size(), QSize(128, 88));
  EXPECT_EQ(box.Image1->size(), QSize(128, 88));
  EXPECT_EQ(box.Image1->parentWidget(), box.Panel1);
  EXPECT_EQ(box.Image1->pos(), box.Panel1->contentsRect().topLeft());

  EXPECT_EQ(box.Label2->Caption(), QStringLiteral("Konfigurator ALVO v1.0"));
  EXPECT_EQ(box.Label1->Caption(), AboutLinkAddress());
  EXPECT_EQ(box.Label1->FontColor(), clBlue);
  EXPECT_TRUE(box.Label1->Underline());
  EXPECT_EQ(box.Label1->font().pointSize(), 10);
  EXPECT_GT(box.Label1->font().pointSize(), box.font().pointSize());
  EXPECT_EQ(box.Label1->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_FALSE(box.Label1->accessibleName().isEmpty());
  EXPECT_EQ(box.Button1->Caption(), QStringLiteral("OK"));

  // Picture at the left; name, link and button stacked at its right.
  const auto at = [&](const QWidget* w) { return QRect(w->mapTo(&box, QPoint(0, 0)), w->size()); };
  EXPECT_LE(at(box.Panel1).right(), at(box.Label2).left());
  EXPECT_LE(at(box.Label2).bottom(), at(box.Label1).top());
  EXPECT_LE(at(box.Label1).bottom(), at(box.Button1).top());
  const QWidget* controls[] = {box.Panel1, box.Image1, box.Label2, box.Label1, box.Button1};
  for (const QWidget* w : controls)
    EXPECT_TRUE(box.rect().contains(at(w))) << w->objectName().toStdString() << " is cut off";
  box.Close();
}

}  // namespace
}  // namespace alvo
