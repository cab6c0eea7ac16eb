// The desktop window's idle menu in the real loop under SDL's offscreen driver: the CPU time of 10 s and
// the frames composed in them (the target is at most 0.2 s of CPU, 2 % of a core); 1 s, once, in a
// quick run.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include "BenchLaunch.h"
#include "host/DesktopHost.h"
#include "support/TempDir.h"

namespace {
double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void runFor(AppSession& session, DesktopHost& host, double seconds) {
  const double end = session.now() + seconds;
  while (session.now() < end && host.step(DesktopHost::kIdleWait)) {
  }
}

void BM_DesktopIdleMenu10s(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir home;
  for (auto _ : state) {
    LaunchOptions options;
    options.home = home.path();
    options.virtualTime = false;
    options.echoConsole = false;
    AppSession session(options);
    DesktopHost host(session, 1);
    if (!host.open()) {
      state.SkipWithError("no offscreen window");
      return;
    }
    // The menu once the disclaimer and the launch image are gone.
    session.tapAlertButton("START");
    runFor(session, host, 6);
    const long framesBefore = host.framesComposed();
    const double cpuBefore = processCpuSeconds();
    runFor(session, host, quickBenchRun() ? 1 : 10);
    const double cpu = processCpuSeconds() - cpuBefore;
    state.SetIterationTime(cpu);
    state.counters["cpu_s"] = cpu;
    state.counters["frames"] = static_cast<double>(host.framesComposed() - framesBefore);
    host.close();
  }
}
BENCHMARK(BM_DesktopIdleMenu10s)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(quickBenchRun() ? 1 : 3)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);
}  // namespace
