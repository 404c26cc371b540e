// The clock the pause after the restart is measured on.
#include "firmware/boot_clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace alvo {
namespace {

using std::chrono::milliseconds;

TEST(BootClock, GoesOnAcrossASleep) {
  const auto before = BootTimeNow();
  ASSERT_TRUE(before.has_value());
  std::this_thread::sleep_for(milliseconds(30));
  const auto after = BootTimeNow();
  ASSERT_TRUE(after.has_value());
  EXPECT_GE(*after - *before, milliseconds(30));
}

// A pause of exactly the limit passes: 1000 to 3200 is 2200 ms, while 3201 gives 2201 and fails; a
// pause with either end missing fails.
TEST(BootClock, APauseIsWithinItsLimitOnlyWhenBothEndsAreKnown) {
  const milliseconds limit(2200);
  const struct {
    std::optional<milliseconds> from, to;
    bool within;
  } cases[] = {
      {milliseconds(1000), milliseconds(3000), true},  {milliseconds(1000), milliseconds(3200), true},
      {milliseconds(1000), milliseconds(3201), false}, {milliseconds(1000), milliseconds(9000), false},
      {std::nullopt, milliseconds(3000), false},       {milliseconds(1000), std::nullopt, false},
  };
  // The streamed pair names the failing case, with -1 standing for an end that is absent.
  for (const auto& c : cases)
    EXPECT_EQ(PauseWithin(c.from, c.to, limit), c.within)
        << (c.from ? c.from->count() : -1) << " to " << (c.to ? c.to->count() : -1);
  EXPECT_EQ(BootPauseLimit(2000), limit) << "at the real tick";
  // Both ticks get the same 200 ms added, 2000 to 2200 and 200 to 400, so the margin does not
  // shrink with the tick.
  EXPECT_EQ(BootPauseLimit(200), milliseconds(400)) << "a tenth of the tick: the machine's margin stays";
}

}  // namespace
}  // namespace alvo
