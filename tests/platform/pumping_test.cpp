// Ticks, pumping passes and pauses.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "support/qt_printers.h"
#include "platform/timer.h"

namespace alvo {
namespace {

// Shortens the tick to 10 ms for each test and sets it to 100 ms again afterwards.
class TickScale : public ::testing::Test {
 protected:
  void SetUp() override { TApplication::SetTickMilliseconds(10); }
  void TearDown() override { TApplication::SetTickMilliseconds(100); }
};

TEST_F(TickScale, TicksArriveInsideATickHandlerThatWaits) {
  TTimer timer(nullptr);
  // With a 10 ms tick, an interval of 100 fires about every 10 ms, as the next test checks.
  timer.SetInterval(100);
  int depth = 0, maxDepth = 0, nested = 0;
  bool waited = false;
  timer.OnTimer = [&](QObject*) {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    // A depth above 1 means this tick ran inside the one that waits.
    if (depth > 1) ++nested;
    // Only the first tick waits, so nested ticks return at once and depth never passes 2.
    if (!waited) {
      waited = true;
      // A wait started from a tick counts on the ticks that follow.
      QElapsedTimer limit;
      limit.start();
      while (nested < 5 && limit.elapsed() < 2000) Application.HandleMessage();
    }
    --depth;
  };
  (void)QTest::qWaitFor([&] { return waited && depth == 0; }, 3000);
  EXPECT_GE(nested, 5);
  EXPECT_EQ(maxDepth, 2);
}

TEST_F(TickScale, IntervalsAndPausesFollowTheTickLength) {
  TTimer timer(nullptr);
  timer.SetInterval(100);
  QElapsedTimer clock;
  clock.start();
  (void)QTest::qWaitFor([&] { return timer.TicksHandled() >= 10; }, 3000);
  EXPECT_LT(clock.elapsed(), 1000) << "ten ticks of 10 ms, not of 100 ms";
  clock.restart();
  // The pause is scaled like the intervals. At least 9 ms allows for the clock's rounding, and
  // under 500 ms shows it was not a full second.
  Application.Sleep(1000);
  EXPECT_GE(clock.elapsed(), 9);
  EXPECT_LT(clock.elapsed(), 500);
}

TEST(Pumping, ProcessMessagesRunsWhatIsPendingAndReturnsAtOnce) {
  int ran = 0;
  // A queued call runs only when something pumps the loop.
  QMetaObject::invokeMethod(qApp, [&] { ++ran; }, Qt::QueuedConnection);
  QElapsedTimer clock;
  clock.start();
  Application.ProcessMessages();
  EXPECT_EQ(ran, 1);
  // With nothing pending, the second call has to return at once rather than wait for an event.
  Application.ProcessMessages();
  EXPECT_LT(clock.elapsed(), 50);
}

TEST(Pumping, HandleMessageWakesForTheNextEvent) {
  int ran = 0;
  // HandleMessage waits for an event, and the 30 ms timer is what wakes it.
  QTimer::singleShot(30, qApp, [&] { ++ran; });
  QElapsedTimer clock;
  clock.start();
  while (ran == 0 && clock.elapsed() < 1000) Application.HandleMessage();
  EXPECT_EQ(ran, 1);
  EXPECT_LT(clock.elapsed(), 200);
}

// Runs at the default tick. With no events at all, each call still returns within a tick.
TEST(Pumping, HandleMessageReturnsByTheNextTickWhenNothingHappens) {
  QElapsedTimer clock;
  clock.start();
  Application.HandleMessage();
  Application.HandleMessage();
  EXPECT_LT(clock.elapsed(), 1000);
}

TEST(Pumping, DisabledTimerDoesNotTick) {
  TTimer timer(nullptr);
  timer.SetInterval(10);
  timer.SetEnabled(false);
  int ticks = 0;
  timer.OnTimer = [&](QObject*) { ++ticks; };
  QTest::qWait(60);
  EXPECT_EQ(ticks, 0);
  // Enabling the timer again starts the ticks.
  timer.SetEnabled(true);
  (void)QTest::qWaitFor([&] { return ticks > 0; }, 1000);
  EXPECT_GT(ticks, 0);
}

}  // namespace
}  // namespace alvo
