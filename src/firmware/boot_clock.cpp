/*
 * Reads CLOCK_BOOTTIME in milliseconds to time the bootloader pause, or nothing when the clock
 * cannot be read.
 */
#include "firmware/boot_clock.h"

#include <time.h>

namespace alvo {

std::optional<std::chrono::milliseconds> BootTimeNow() {
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
  // The sum is truncated: 1 s and 999999999 ns give 1999 ms.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(now.tv_sec) +
                                                               std::chrono::nanoseconds(now.tv_nsec));
}

}  // namespace alvo
