// One balance test from its START to the result dialog, 30 s of samples in virtual time.
#include <benchmark/benchmark.h>
#include "BenchLaunch.h"
#include "host/AppSession.h"
#include "support/TempDir.h"
#include "ui/UIAlertView.h"

namespace {
void BM_BalanceTestStartToResult(benchmark::State& state) {
  TempDir home;
  LaunchOptions launch = benchLaunchOptions(home.path());
  for (auto _ : state) {
    state.PauseTiming();
    AppSession session(launch);
    session.launch();
    session.tapAlertButton("START");
    session.advance(5.5);
    session.tap(CGPointMake(79, 226));  // the menu's balance button
    session.advance(0.5);
    session.tilt(0.05, -0.2, -1);  // a wobbly hand: misses to count
    state.ResumeTiming();

    session.tapAlertButton("START");
    session.advance(30.5);
    auto alert = session.frontmostAlert();
    if (!alert || alert->buttonTitles() != std::vector<std::string>{"OK"}) state.SkipWithError("no result dialog");
    benchmark::DoNotOptimize(alert);

    state.PauseTiming();
    session.terminate();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BalanceTestStartToResult)->Unit(benchmark::kMillisecond);
}  // namespace
