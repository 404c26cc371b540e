/*
 * Tests for the gauge, status bar, label and spin button widgets. Each test builds one widget,
 * drives it through its setters or through mouse and key input sent by QTest, and then checks its
 * reported state, its geometry or a grabbed image of what it painted. The spin button tests share
 * a fixture that sets the application tick, shows the button and stamps every up and down click
 * with the time elapsed since setup, so the timing checks compare those stamps. Tests that send
 * input or count paints first wait until their window is exposed.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTest>
#include <functional>
#include <vector>

#include "support/paint_watch.h"
#include "support/qt_printers.h"
#include "platform/controls.h"
#include "platform/gauge.h"
#include "platform/spin_button.h"

namespace alvo {
namespace {

TEST(Gauge, PositionOutsideTheRangeShowsAsItsEnd) {
  TGauge gauge;
  gauge.SetRange(0, 20);
  // Each case holds the position set, the position Progress must report and the PercentDone it
  // must give. On the range 0 to 20, setting 15 gives 15 * 100 / 20 = 75 percent, 21 and 100 both
  // report 20 and 100 percent, and -5 reports 0.
  const struct {
    int set, shown, percent;
  } cases[] = {{0, 0, 0}, {15, 15, 75}, {20, 20, 100}, {21, 20, 100}, {100, 20, 100}, {-5, 0, 0}};
  for (const auto& c : cases) {
    gauge.SetProgress(c.set);
    EXPECT_EQ(gauge.Progress(), c.shown) << c.set;
    EXPECT_EQ(gauge.PercentDone(), c.percent) << c.set;
  }
}

TEST(StatusBar, ADisabledBarShowsItsTextAsReadably) {
  TStatusBar bar;
  bar.SetPanelText(QStringLiteral("Połączony z siecią GSM"));
  bar.resize(200, 20);
  bar.SetEnabled(false);
  const QLabel* panel = bar.findChild<QLabel*>();
  ASSERT_NE(panel, nullptr);
  // The disabled and active palettes must give the panel text the same colour, so disabling the
  // bar does not grey out its text.
  EXPECT_EQ(panel->palette().color(QPalette::Disabled, QPalette::WindowText),
            panel->palette().color(QPalette::Active, QPalette::WindowText));
  // And as painted: the text's darkest pixel is as dark as on an enabled bar.
  const auto darkest = [&] {
    // Grabs the bar as it paints now and returns its lowest qGray value over every pixel. The
    // value starts at 255, so an all-white image yields 255.
    const QImage image = bar.grab().toImage();
    int least = 255;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) least = std::min(least, qGray(image.pixel(x, y)));
    return least;
  };
  const int disabled = darkest();
  bar.SetEnabled(true);
  EXPECT_EQ(disabled, darkest());
}

// Whether the label is large enough for the whole of its caption.
bool ShowsItsCaption(const TLabel& label) {
  // Both sizes are measured with the label's own current font, so the check also holds after a
  // point size or underline change.
  const QFontMetrics metrics = label.fontMetrics();
  return label.width() >= metrics.horizontalAdvance(label.Caption()) && label.height() >= metrics.height();
}

TEST(Label, PlacedByHandItTakesTheSizeOfItsCaption) {
  QWidget window;
  window.resize(600, 200);
  auto* byHand = new TLabel(&window);
  byHand->move(10, 10);
  window.show();
  // The captions run from two characters to a long path with non-ASCII letters, so the label must
  // grow and also shrink, each time keeping its top-left corner at (10, 10).
  for (const QString& caption : {QStringLiteral("/t"), QStringLiteral("Pobieram konfiguracje sterownika"),
                                 QStringLiteral("/home/użytkownik/Pobrane/alvo-1.3.afw"), QStringLiteral("Zd: 0")}) {
    byHand->SetCaption(caption);
    EXPECT_TRUE(ShowsItsCaption(*byHand)) << caption.toStdString() << ": " << byHand->width();
    EXPECT_EQ(byHand->pos(), QPoint(10, 10));
  }
  byHand->SetCaption(QStringLiteral("ALVO v 1.3"));
  // A larger font must resize the label again even though the caption did not change.
  byHand->SetFontPointSize(24);
  EXPECT_TRUE(ShowsItsCaption(*byHand)) << "after its font grew";
  byHand->SetUnderline(true);
  EXPECT_TRUE(ShowsItsCaption(*byHand));
}

// Unlike a label placed by hand, this label must not take the size of its caption. The layout
// stretches it across the row, and a later caption change must leave the geometry the layout gave
// it.
TEST(Label, InALayoutTheLayoutPlacesIt) {
  QWidget window;
  auto* laidOut = new TLabel(&window);
  laidOut->SetCaption(QStringLiteral("ALVO v ..."));
  auto* row = new QHBoxLayout;
  auto* outer = new QVBoxLayout(&window);
  outer->addLayout(row);
  row->addWidget(laidOut, 1);
  window.resize(400, 60);
  window.show();
  // Lets the pending layout run, so the recorded geometry is the one the layout gave the label.
  QApplication::processEvents();
  const QRect placed = laidOut->geometry();
  ASSERT_GT(placed.width(), 300) << "stretched by its layout";
  laidOut->SetCaption(QStringLiteral("ALVO v 1.3"));
  EXPECT_EQ(laidOut->geometry(), placed);
}

TEST(Gauge, PaintsTheFilledPartInItsColour) {
  TGauge gauge;
  gauge.resize(100, 10);
  gauge.SetRange(0, 20);
  gauge.SetForeColor(clBlue);
  // On the range 0 to 20, setting 25 fills the whole bar, so x = 90 of 100 lies in the filled
  // part; at 0 even the middle pixel is not blue.
  gauge.SetProgress(25);
  const QImage image = gauge.grab().toImage();
  EXPECT_EQ(image.pixelColor(90, 5), QColor(0, 0, 255)) << "beyond the maximum the bar is full";
  gauge.SetProgress(0);
  EXPECT_NE(gauge.grab().toImage().pixelColor(50, 5), QColor(0, 0, 255));
}

TEST(Gauge, ShowingItAndEachNewPositionArePaintedBeforeControlReturns) {
  // The caller may block right after (the firmware upload pauses two seconds
  // so): what it set must be on the screen by then, with no event pumped.
  QWidget window;
  window.resize(200, 40);
  // The gauge is created hidden inside an exposed window, so its first paint can only come from
  // SetVisible(true).
  auto* gauge = new TGauge(&window);
  gauge->setGeometry(10, 10, 150, 18);
  gauge->SetShowText(true);
  gauge->SetVisible(false);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  std::vector<int> painted;
  // Records Progress at each paint. No events are processed between a setter and its check, so
  // only a paint made inside the call counts, giving {0}, then {0, 99}, then {0, 99, 100}.
  new test::PaintWatch(gauge, [&] { painted.push_back(gauge->Progress()); });
  gauge->SetVisible(true);
  std::vector<int> expected{0};
  EXPECT_EQ(painted, expected) << "shown";
  for (int position : {99, 100}) {
    gauge->SetProgress(position);
    expected.push_back(position);
    EXPECT_EQ(painted, expected);
  }
}

class SpinButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TApplication::SetTickMilliseconds(100);  // the repeats follow the tick
    spin.resize(16, 40);
    spin.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spin));
    // Each click stores the milliseconds since clock.start(), which runs last, so the stamps count
    // from the end of setup.
    spin.OnUpClick = [this](QObject*) { ups.push_back(clock.elapsed()); };
    spin.OnDownClick = [this](QObject*) { downs.push_back(clock.elapsed()); };
    clock.start();
  }
  // On the 16 by 40 button, (8, 5) lies in the upper half and (8, 35) in the lower half.
  QPoint Up() const { return QPoint(8, 5); }
  QPoint Down() const { return QPoint(8, 35); }
  TSpinButton spin;
  QElapsedTimer clock;
  std::vector<qint64> ups, downs;
};

TEST_F(SpinButtonTest, ClickOnReleaseOverTheHalf) {
  QTest::mouseClick(&spin, Qt::LeftButton, {}, Up());
  QTest::mouseClick(&spin, Qt::LeftButton, {}, Down());
  EXPECT_EQ(ups.size(), 1u);
  EXPECT_EQ(downs.size(), 1u);
  // Released elsewhere: no click.
  QTest::mousePress(&spin, Qt::LeftButton, {}, Up());
  // y = 80 is below the 40-pixel-high button.
  QTest::mouseRelease(&spin, Qt::LeftButton, {}, QPoint(8, 80));
  EXPECT_EQ(ups.size(), 1u);
}

TEST_F(SpinButtonTest, HeldHalfRepeatsAfter400msThenEvery100ms) {
  QTest::mousePress(&spin, Qt::LeftButton, {}, Down());
  const qint64 pressed = clock.elapsed();
  // Three repeats, however late a busy machine lets them come.
  (void)QTest::qWaitFor([&] { return downs.size() >= 3; }, 10000);
  // The count is taken before the release, because the release itself adds one more click.
  const size_t repeats = downs.size();
  QTest::mouseRelease(&spin, Qt::LeftButton, {}, Down());
  ASSERT_GE(repeats, 3u);
  // Repeats at about 400, 500, 600 ms.
  // Timers never fire early; how late they fire says only how busy the machine is.
  EXPECT_GE(downs[0] - pressed, 380);
  // The lower bound allows 20 ms below 400 for timer granularity; the upper bound only catches a
  // repeat far too late.
  EXPECT_LE(downs[0] - pressed, 900);
  for (size_t i = 1; i < repeats; ++i) {
    EXPECT_GE(downs[i] - downs[i - 1], 80) << i;
    EXPECT_LE(downs[i] - downs[i - 1], 500) << i;
  }
  EXPECT_EQ(downs.size(), repeats + 1) << "one more click at the release";
  EXPECT_TRUE(ups.empty());
  QTest::qWait(250);
  EXPECT_EQ(downs.size(), repeats + 1) << "no repeat after the release";
}

TEST_F(SpinButtonTest, AHeldHalfStopsForGoodOnceTheButtonLosesTheMouse) {
  // A 10 ms tick makes the two repeats that each case waits for come quickly.
  TApplication::SetTickMilliseconds(10);
  QWidget elsewhere;
  elsewhere.resize(40, 40);
  elsewhere.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
  const struct {
    const char* what;
    std::function<void()> lose;
    std::function<void()> giveBack;
  } cases[] = {
      {"hidden", [&] { spin.hide(); }, [&] { spin.show(); }},
      {"disabled", [&] { spin.setEnabled(false); }, [&] { spin.setEnabled(true); }},
      // The left button let go over another window: the release is not this button's.
      {"released elsewhere", [&] { QTest::mouseRelease(elsewhere.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5)); },
       [] {}},
  };
  // Runs the program's own HandleMessage until the given time has passed, so the button's timers
  // can fire during the wait.
  const auto pump = [](int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) Application.HandleMessage();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    downs.clear();
    // The press, like the other window's release, goes to a window handle rather than to the
    // widget, so every case's mouse events take the same route.
    QTest::mousePress(spin.windowHandle(), Qt::LeftButton, {}, Down());
    QElapsedTimer t;
    t.start();
    while (downs.size() < 2 && t.elapsed() < 5000) Application.HandleMessage();
    ASSERT_GE(downs.size(), 2u) << "the held half repeats";
    c.lose();
    const std::size_t lost = downs.size();
    pump(300);
    c.giveBack();
    pump(300);
    EXPECT_EQ(downs.size(), lost) << "no repeat once it lost the mouse, nor after";
    QTest::mouseRelease(spin.windowHandle(), Qt::LeftButton, {}, Down());
    EXPECT_EQ(downs.size(), lost) << "nor a click at a later release";
    // The hidden case showed the button again, so the test waits for it to be exposed before the
    // next case presses on it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spin));
  }
}

TEST_F(SpinButtonTest, ArrowKeysAndSpaceClickWhenFocused) {
  spin.setFocus();
  QTest::keyClick(&spin, Qt::Key_Up);
  QTest::keyClick(&spin, Qt::Key_Space);
  QTest::keyClick(&spin, Qt::Key_Down);
  QTest::keyClick(&spin, Qt::Key_Space);
  // The four keys give two clicks each way, only because the button had focus.
  EXPECT_EQ(ups.size(), 2u);
  EXPECT_EQ(downs.size(), 2u);
}

}  // namespace
}  // namespace alvo
