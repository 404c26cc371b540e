#pragma once
// The clock the blind pause after the restart into the bootloader is measured
// on, and how long that pause may take before no block may follow it.
#include <chrono>
#include <optional>

namespace alvo {

// The pause, in the program's own time.
inline constexpr int kBootPauseMs = 2000;
// How much longer it may really take, in real time. The bootloader takes its
// first block only for a while after the restart (the simulated one 2.5 s);
// past that the controller's own firmware runs, and it takes a block's
// command for a write of its configuration. With 200 ms, a first block that
// takes 277 ms on the line at 4800 baud is still in before 2.5 s.
inline constexpr std::chrono::milliseconds kBootPauseMargin{200};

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
