// The 13 limit spin buttons pressed as a user presses them: mouse on either
// half, the arrow keys and the space bar, and a half held down.
#include <QElapsedTimer>
#include <QTest>
#include <QWindow>

#include "app/main_window_lookup.h"
#include "config/spin_steps.h"
#include "platform/presenter.h"
#include "support/when_modal_opens.h"

namespace alvo::test {
namespace {

class SpinButtons : public ::testing::Test {
 protected:
  static constexpr int kTickMs = 10;

  SpinButtons() { TApplication::SetTickMilliseconds(kTickMs); }
  ~SpinButtons() override { TApplication::SetTickMilliseconds(100); }

  void SetUp() override {
    LayOut(window);
    // Count each display's change events, keeping whatever its handler does.
    for (std::size_t id = 0; id < kLimitCount; ++id) {
      TEdit* edit = window.LimitEdit(static_cast<TLimitId>(id));
      edit->OnChange = [this, id, previous = edit->OnChange](QObject* s) {
        if (previous) previous(s);
        ++changes[id];
      };
    }
  }

  TSpinButton* Spin(int number) { return Control<TSpinButton>(window, QStringLiteral("SpinButton%1").arg(number)); }
  // The spin's tab in front, as a user would have it.
  void Show(TSpinButton* spin) { ShowPageOf(spin); }
  static QPoint Half(const TSpinButton* spin, bool up) {
    return QPoint(spin->width() / 2, up ? spin->height() / 4 : spin->height() * 3 / 4);
  }
  std::uint8_t& Byte(TLimitId id) { return LimitByte(window.Limits, LimitTable[id]); }
  void Set(TLimitId id, int value) {
    Byte(id) = static_cast<std::uint8_t>(value);
    window.ShowLimit(id);
    window.ClearLimitMarks();
    changes.fill(0);
  }
  void Pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) Application.HandleMessage();
  }

  TMain window;
  std::array<int, kLimitCount> changes{};
};

TEST_F(SpinButtons, EachHalfStepsItsLimitWithinItsFamily) {
  const struct {
    int spin;
    bool up;
    int before;
    int after;
    const char* shown;
  } cases[] = {
      {1, true, 255, 255, "+127"},    {1, false, 255, 254, "+126"},   {2, false, 0, 0, "-128"},
      {2, true, 0, 1, "-127"},        {4, true, 136, 137, "+9"},      {5, false, 130, 129, "+1"},
      {10, false, 0, 0, "-128"},      {11, true, 255, 255, "+127"},   {7, true, 170, 170, "17,0V"},
      {7, false, 2, 2, "0,2V"},       {8, false, 3, 2, "0,2V"},       {8, true, 0, 1, "0,1V"},
      {8, false, 0, 0, "0,0V"},       {14, true, 100, 100, "100"},    {13, false, 0, 0, "0"},
      {13, false, 150, 149, "149"},   {14, true, 150, 150, "150"},    {3, false, 0, 129, "-0,25"},
      {3, true, 129, 0, "+0,0"},      {6, true, 127, 127, "+31,75"},  {9, false, 254, 254, "-31,50"},
      {9, false, 255, 254, "-31,50"}, {9, true, 255, 254, "-31,50"},  {6, true, 128, 1, "+0,25"},
      {3, false, 128, 129, "-0,25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("SpinButton" + std::to_string(c.spin) + (c.up ? " up from " : " down from ") +
                 std::to_string(c.before));
    const TSpinButtonInfo& info = *SpinButtonOfNumber(c.spin);
    TSpinButton* spin = Spin(c.spin);
    Show(spin);
    Set(info.limit, c.before);
    const QString before = window.LimitEdit(info.limit)->Text();
    QTest::mouseClick(spin, Qt::LeftButton, {}, Half(spin, c.up));
    EXPECT_EQ(Byte(info.limit), c.after);
    EXPECT_EQ(window.LimitEdit(info.limit)->Text(), QString::fromLatin1(c.shown));
    // One change event when the text changed, none otherwise; no other limit moved.
    EXPECT_EQ(changes[info.limit], before == QString::fromLatin1(c.shown) ? 0 : 1);
    int others = 0;
    for (int n : changes) others += n;
    EXPECT_EQ(others, changes[info.limit]);
    const TColor colour = window.LimitEdit(info.limit)->Color();
    if (StepMarksEdit(info.family)) {
      EXPECT_EQ(colour, clRed) << "every correction step marks";
    } else if (before == window.LimitEdit(info.limit)->Text()) {
      EXPECT_EQ(colour, clWindow) << "a step that leaves the text marks nothing";
    } else {
      EXPECT_EQ(colour, clRed) << "a step that changes the text marks it";
    }
  }
}

TEST_F(SpinButtons, ArrowKeysAndTheSpaceBarStepLikeClicks) {
  TSpinButton* spin = Spin(13);
  Show(spin);
  Set(liHumidityMin, 30);
  spin->setFocus();
  QTest::keyClick(spin, Qt::Key_Up);
  QTest::keyClick(spin, Qt::Key_Space);  // the up half has the focus
  EXPECT_EQ(Byte(liHumidityMin), 32);
  QTest::keyClick(spin, Qt::Key_Down);
  QTest::keyClick(spin, Qt::Key_Space);
  QTest::keyClick(spin, Qt::Key_Space);
  EXPECT_EQ(Byte(liHumidityMin), 29);
  EXPECT_EQ(window.Edit_WMin->Text(), QStringLiteral("29"));
}

// Held down, a half repeats until the bound and stays there; the release adds one more click.
TEST_F(SpinButtons, HoldingTheDownHalfRepeatsUntilTheLowestLevel) {
  TSpinButton* spin = Spin(8);
  Show(spin);
  Set(liDcSupplyLevel, 12);
  int clicks = 0;
  spin->OnDownClick = [this, &clicks, previous = spin->OnDownClick](QObject* s) {
    ++clicks;
    previous(s);
  };
  QTest::mousePress(spin, Qt::LeftButton, {}, Half(spin, false));
  const bool reached = [&] {
    QElapsedTimer clock;
    clock.start();
    while (Byte(liDcSupplyLevel) != 2 && clock.elapsed() < 5000) Application.HandleMessage();
    return Byte(liDcSupplyLevel) == 2;
  }();
  ASSERT_TRUE(reached) << "repeats stopped at " << int(Byte(liDcSupplyLevel));
  const int atBound = clicks;
  // Still held: more repeats, all at the bound.
  const bool repeated = [&] {
    QElapsedTimer clock;
    clock.start();
    while (clicks <= atBound + 1 && clock.elapsed() < 5000) Application.HandleMessage();
    return clicks > atBound + 1;
  }();
  QTest::mouseRelease(spin, Qt::LeftButton, {}, Half(spin, false));
  EXPECT_TRUE(repeated) << "the held half went on repeating";
  EXPECT_EQ(Byte(liDcSupplyLevel), 2);
  EXPECT_EQ(window.Edit_DCnap->Text(), QStringLiteral("0,2V"));
  EXPECT_EQ(changes[liDcSupplyLevel], 10);
  const int released = clicks;
  Pump(20 * kTickMs);
  EXPECT_EQ(clicks, released) << "no repeat after the release";
}

// A box that comes up while a half is held (the poll's "no reply", a lost
// line) takes the mouse: the release goes to the box's blocked owner, and
// the limit must not go on running towards its end behind the box or after it.
TEST_F(SpinButtons, AModalBoxOpenedWhileAHalfIsHeldEndsItsRepeatsForGood) {
  for (const bool releasedUnderTheBox : {true, false}) {
    SCOPED_TRACE(releasedUnderTheBox ? "let go while the box is up" : "still held when the box is gone");
    TSpinButton* spin = Spin(1);
    Show(spin);
    Set(liT1Max, 136);
    // Through the window, as the desktop delivers it, so that a blocked window drops it.
    QWindow* screen = window.windowHandle();
    const QPoint at = spin->mapTo(&window, Half(spin, true));
    QTest::mousePress(screen, Qt::LeftButton, {}, at);
    QElapsedTimer clock;
    clock.start();
    while (Byte(liT1Max) < 138 && clock.elapsed() < 5000) Application.HandleMessage();
    ASSERT_GE(Byte(liT1Max), 138) << "the held half repeats";

    int stepsWhileUp = -1;
    test::WhenModalOpens([&](QWidget* box) {
      const int atOpen = Byte(liT1Max);
      if (releasedUnderTheBox) QTest::mouseRelease(screen, Qt::LeftButton, {}, at);
      Pump(20 * kTickMs);
      stepsWhileUp = Byte(liT1Max) - atOpen;
      QTest::keyClick(box, Qt::Key_Return);
    });
    // The desktop's own box: this fixture installs no recording presenter.
    MessageDlg(QStringLiteral("Brak odpowiedzi z Sterownika ALVO"), TMsgDlgType::mtError);
    EXPECT_EQ(stepsWhileUp, 0) << "no step behind the box";
    const int afterBox = Byte(liT1Max);
    Pump(20 * kTickMs);
    EXPECT_EQ(Byte(liT1Max), afterBox) << "no step after the box";
    if (!releasedUnderTheBox) {
      QTest::mouseRelease(screen, Qt::LeftButton, {}, at);
      EXPECT_EQ(Byte(liT1Max), afterBox) << "the press ended with the box: its release clicks nothing";
    }
  }
}

TEST_F(SpinButtons, AStepChangesNothingButItsByteAndItsEdit) {
  const TLimitBytes before = window.Limits;
  TSpinButton* spin = Spin(3);
  Show(spin);
  QTest::mouseClick(spin, Qt::LeftButton, {}, Half(spin, true));
  TLimitBytes expected = before;
  expected.T1Correction = 1;
  EXPECT_EQ(window.Limits, expected);
  EXPECT_EQ(window.Edit_T1Korekta->Text(), QStringLiteral("+0,25"));
}

}  // namespace
}  // namespace alvo::test
