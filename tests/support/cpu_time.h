#pragma once
// CPU time of the calling thread, for checks that a loop sits idle (not a
// timing check: an idle loop costs next to nothing however long it runs).
#include <sys/resource.h>

#include <QElapsedTimer>

#include "platform/application.h"

namespace alvo::test {

inline double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Pumps as an idle wait does for `ms` and returns the CPU time it took.
inline double CpuWhilePumping(int ms) {
  const double before = ThreadCpuSeconds();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) Application.HandleMessage();
  return ThreadCpuSeconds() - before;
}

}  // namespace alvo::test
