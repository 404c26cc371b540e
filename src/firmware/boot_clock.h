#pragma once
// The clock the blind pause after the restart into the bootloader is measured
// on, how long that pause may take before no block may follow it, and the
// bootloader's window for its first block that bounds it.
#include <chrono>
#include <optional>

#include "firmware/firmware_image.h"
#include "link/frame_codec.h"

namespace alvo {

// The pause, in the program's own time.
inline constexpr int kBootPauseMs = 2000;
// How long after the restart the bootloader takes its first block, in real
// time (the simulated one's too). Past it the controller's own firmware runs,
// and it takes a block's command for a write of its configuration: until the
// bootloader has acknowledged a block, no block may go once this can have run
// out.
inline constexpr std::chrono::milliseconds kBootWindow{2500};
// How much longer the pause may really take, in real time.
inline constexpr std::chrono::milliseconds kBootPauseMargin{200};
// What a block frame takes on the line: 10 bits a byte at 4800 baud.
inline constexpr std::chrono::microseconds kBlockFrameLineTime{(kFrameOverhead + 1 + kBootBlockBytes) * 10 *
                                                               1'000'000 / 4800};
static_assert(std::chrono::milliseconds(kBootPauseMs) + kBootPauseMargin + kBlockFrameLineTime <= kBootWindow,
              "a first block sent at the end of the longest pause allowed is in before the window closes");

// What a pause of `pause` real milliseconds may take at most. The margin is
// the machine's, not the program's: a shorter tick shortens the pause but not
// how late a loaded machine wakes from it.
constexpr std::chrono::milliseconds BootPauseLimit(int pause) {
  return std::chrono::milliseconds(pause) + kBootPauseMargin;
}

// Now on CLOCK_BOOTTIME, which goes on while the program is stopped and while
// the machine is suspended, as the controller's own time does; nothing when
// it cannot be read.
std::optional<std::chrono::milliseconds> BootTimeNow();

// Whether a pause that began at `from` and ended at `to` stayed within
// `limit`; a time that could not be read never does.
constexpr bool PauseWithin(std::optional<std::chrono::milliseconds> from, std::optional<std::chrono::milliseconds> to,
                           std::chrono::milliseconds limit) {
  return from && to && *to - *from <= limit;
}

}  // namespace alvo
