// Launch to the first composed frame, composing one menu frame, and 60 s of the idle menu in virtual time.
#include <benchmark/benchmark.h>
#include "graphics/FrameBuffer.h"
#include "host/AppSession.h"
#include "support/TempDir.h"

namespace {
LaunchOptions options(const TempDir& home) {
  LaunchOptions launch;
  launch.home = home.path();
  launch.seed = 1;
  launch.wallStart = 1797595200;  // 2026-12-18
  launch.echoConsole = false;
  return launch;
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
  TempDir home;
  for (auto _ : state) {
    AppSession session(options(home));
    session.launch();
    benchmark::DoNotOptimize(session.compose().data());
    state.PauseTiming();
    session.terminate();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ComposeMenuFrame(benchmark::State& state) {
  TempDir home;
  AppSession session(options(home));
  session.launch();
  session.tapAlertButton("START");
  session.advance(6);
  for (auto _ : state) benchmark::DoNotOptimize(session.compose().data());
}
BENCHMARK(BM_ComposeMenuFrame)->Unit(benchmark::kMillisecond);

void BM_AdvanceIdleMenu60s(benchmark::State& state) {
  TempDir home;
  AppSession session(options(home));
  session.launch();
  session.tapAlertButton("START");
  for (auto _ : state) session.advance(60);
}
BENCHMARK(BM_AdvanceIdleMenu60s)->Unit(benchmark::kMillisecond);
}  // namespace
