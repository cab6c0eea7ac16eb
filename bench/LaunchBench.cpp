// Launch to the first composed frame, composing one menu frame, and 60 s of the idle menu in virtual time.
#include <benchmark/benchmark.h>
#include <memory>
#include "BenchLaunch.h"
#include "graphics/FrameBuffer.h"
#include "host/AppSession.h"
#include "support/TempDir.h"
#include "ui/UIAlertView.h"
#include "ui/UIWindow.h"

namespace {
void BM_LaunchToFirstFrame(benchmark::State& state) {
  TempDir home;
  for (auto _ : state) {
    AppSession session(benchLaunchOptions(home.path()));
    session.launch();
    benchmark::DoNotOptimize(session.compose().data());
    state.PauseTiming();
    if (!session.frontmostAlert()) state.SkipWithError("the launch shows no disclaimer");
    session.terminate();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond);

// The menu as a player sees it once the disclaimer and the launch image are gone.
std::unique_ptr<AppSession> launchedMenu(const TempDir& home) {
  auto session = std::make_unique<AppSession>(benchLaunchOptions(home.path()));
  session->launch();
  session->tapAlertButton("START");
  session->advance(6);
  return session;
}

// The menu with a house ad in the banner and no dialog.
void BM_ComposeMenuFrame(benchmark::State& state) {
  TempDir home;
  auto session = launchedMenu(home);
  if (session->frontmostAlert()) return state.SkipWithError("a dialog shows");
  GenericAdView* banner = findBanner(session->window());
  if (!banner || !bannerShows(*banner, "UIButton") || banner->isHidden() || !banner->superview()) {
    return state.SkipWithError("no house ad shows");
  }
  for (auto _ : state) benchmark::DoNotOptimize(session->compose().data());
}
BENCHMARK(BM_ComposeMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_AdvanceIdleMenu60s(benchmark::State& state) {
  TempDir home;
  auto session = launchedMenu(home);
  for (auto _ : state) session->advance(60);
}
BENCHMARK(BM_AdvanceIdleMenu60s)->Unit(benchmark::kMillisecond);
}  // namespace
