// CPU cost of a wait that has nothing to do. A wait loop pumps messages
// until its countdown of ticks has run out; pumping with the waiting pass
// should cost next to no CPU, where a plain pumping pass spins a core.
//
// Compare the CPU column with the Time column: the waiting pass should use a
// few milliseconds of CPU per 200 ms of waiting, the spinning pass all of it.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "platform/application.h"
#include "platform/timer.h"

namespace {

template <bool Sleeping>
void IdleWait(benchmark::State& state) {
  alvo::TApplication::SetTickMilliseconds(10);
  alvo::TTimer timer;
  timer.SetInterval(100);
  const long long ticks = state.range(0);
  for (auto _ : state) {
    const long long end = timer.TicksHandled() + ticks;
    while (timer.TicksHandled() < end) {
      if constexpr (Sleeping) {
        alvo::Application.HandleMessage();
      } else {
        alvo::Application.ProcessMessages();
      }
    }
  }
  state.counters["ticks"] = static_cast<double>(ticks);
}

void WaitingPass(benchmark::State& state) { IdleWait<true>(state); }
void SpinningPass(benchmark::State& state) { IdleWait<false>(state); }

}  // namespace

BENCHMARK(WaitingPass)->Arg(20)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SpinningPass)->Arg(20)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  alvo::TQtApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
