/*
 * Shared benchmark harness. Stopwatch records steady-clock wall time and the calling thread's user
 * plus system CPU time when it is built, and reports the differences since then. LineBench sets up
 * the offscreen Qt application, exposes the simulator's line as a port the program can find, and
 * builds and shows the windows. LogIn presses connect. Report prints wall time against the floor.
 */
#include "bench/line_bench.h"

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <chrono>
#include <cstdio>

namespace alvo::bench {

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ThreadCpu() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  // Seconds and microseconds are summed separately, so a microsecond total over a million still
  // adds correctly: 1 s 600000 µs user plus 0 s 500000 µs system gives 1 + 1.1 = 2.1 s.
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

Stopwatch::Stopwatch() : wall0_(Now()), cpu0_(ThreadCpu()) {}
double Stopwatch::WallSeconds() const { return Now() - wall0_; }
double Stopwatch::CpuSeconds() const { return ThreadCpu() - cpu0_; }

// Returns argc so it can run inside app_'s initializer, which is the first member. The platform
// variable is therefore set before the application reads it.
int& LineBench::Offscreen(int& argc) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return argc;
}

LineBench::LineBench(int& argc, char** argv) : app_(Offscreen(argc), argv) {
  TApplication::SetTickMilliseconds(100);
  // The link named com0 in ports_ leads to the simulator's pty, matching the com%d pattern
  // exported next.
  QFile::link(QString::fromStdString(sim_.SlavePath()), ports_.filePath(QStringLiteral("com0")));
  qputenv("ALVO_SERIAL_PATTERN", ports_.filePath(QStringLiteral("com%d")).toLocal8Bit());
  PrepareApplication();
  windows_ = std::make_unique<ProgramWindows>();
  Main().Show();
}

// The simulator stops and the port closes before the windows go. The remaining members are then
// destroyed in reverse order.
LineBench::~LineBench() {
  sim_.Stop();
  if (Main().VaComm->PortIsOpen()) Main().VaComm->ClosePort();
  windows_.reset();
}

bool LineBench::LogIn() {
  Main().Button_polacz->click();
  if (Main().Link().LoggedIn == 1) return true;
  std::fprintf(stderr, "log-in failed\n");
  return false;
}

void Report(const char* what, const Stopwatch& watch, double floorSeconds) {
  const double wall = watch.WallSeconds();
  const double cpu = watch.CpuSeconds();
  std::printf("%-24s wall %7.2f s  floor %7.2f s  ratio %.3f  CPU %.2f %% of wall\n", what, wall, floorSeconds,
              wall / floorSeconds, 100.0 * cpu / wall);
  std::fflush(stdout);
}

}  // namespace alvo::bench
