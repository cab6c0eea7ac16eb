// The beer goggles: composing one frame of the screen with all ten photo copies shown.
#include <benchmark/benchmark.h>
#include "FrameCopyAnchor.h"
#include <memory>
#include "BenchLaunch.h"
#include "goggles/BeerGoogle.h"
#include "goggles/GogglesGlobals.h"
#include "graphics/FrameBuffer.h"
#include "host/AppSession.h"
#include "support/TempDir.h"
#include "ui/UIImageView.h"
#include "ui/UINavigationController.h"
#include "ui/UISlider.h"

namespace {
// The screen past its intro with a blind date seen through ten drinks.
std::unique_ptr<AppSession> tenDrinks(const std::string& home, int scale) {
  LaunchOptions options = benchLaunchOptions(home, scale);
  auto session = std::make_unique<AppSession>(options);
  session->launch();
  session->tapAlertButton("START");
  session->advance(5.5);
  session->openScreen("BeerGoogle");
  session->advance(0.5);
  session->tapAlertButton("START");
  auto screen = std::dynamic_pointer_cast<BeerGoogle>(session->navigationController()->topViewController());
  const auto toWindow = [&](CGPoint p) { return screen->view()->convertPointToWindow(p); };
  session->tap(toWindow({90, 100}));
  // The thumb dragged to the far end: ten drinks.
  UISlider& slider = *timerbar.get();
  const CGRect thumb = slider.thumbRect();
  session->touch(UITouchPhase::Began, slider.convertPointToWindow({thumb.midX(), thumb.midY()}));
  session->touch(UITouchPhase::Moved, slider.convertPointToWindow({slider.bounds().size.width, thumb.midY()}));
  session->touch(UITouchPhase::Ended, slider.convertPointToWindow({slider.bounds().size.width, thumb.midY()}));
  session->tap(toWindow({225, 350}));
  session->advance(0.5);
  return session;
}

void BM_ComposeGogglesFrameTenCopies(benchmark::State& state) {
  TempDir home;
  auto session = tenDrinks(home.path(), static_cast<int>(state.range(0)));
  auto screen = std::dynamic_pointer_cast<BeerGoogle>(session->navigationController()->topViewController());
  int shown = 0;
  for (const auto& copy : screen->copies()) shown += copy->alpha() > 0 && copy->image();
  if (shown != BeerGoogle::kCopies) state.SkipWithError("not every copy is shown");
  for (auto _ : state) benchmark::DoNotOptimize(session->composeWhole().data());
  state.counters["copies"] = shown;
}
BENCHMARK(BM_ComposeGogglesFrameTenCopies)->Apply(atBothScales)->Repetitions(5)->Unit(benchmark::kMicrosecond);
}  // namespace
