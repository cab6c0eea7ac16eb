// The banner with network ads from loopback ad servers: composing a menu frame while a network's ad
// shows, and the main thread's time from an ad's reply arriving to its view being in the banner.
#include <benchmark/benchmark.h>
#include <time.h>
#include <fstream>
#include <memory>
#include "BenchLaunch.h"
#include "ads/GenericAdView.h"
#include "graphics/FrameBuffer.h"
#include "host/AppSession.h"
#include "support/TempDir.h"
#include "support/TestAdServer.h"
#include "ui/UIWindow.h"

namespace {
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

// The menu with its mediation view showing a mediated text ad (rich media on the side).
struct AdMenu {
  TestAdServer mediation, richMedia;
  TempDir home;
  std::unique_ptr<AppSession> session;
  GenericAdView* banner = nullptr;

  AdMenu() {
    mediation.answer("/config", R"({"refresh": 0, "networks": [{"name": "house", "type": "ad", "weight": 1}]})");
    mediation.answer("/ad", TestAdServer::textAd("Cold beer, warm nights"));
    richMedia.answer("/getad", TestAdServer::textAd("Rich media"));
    std::ofstream(home.file("settings.toml")) << "[ads]\nmediationHost = \"" << mediation.host()
                                              << "\"\nrichMediaHost = \"" << richMedia.host() << "\"\n";
    LaunchOptions launch = benchLaunchOptions(home.path());
    launch.settingsFile = home.file("settings.toml");
    session = std::make_unique<AppSession>(launch);
    session->launch();
    session->tapAlertButton("START");
    session->advance(16);
    banner = findBanner(session->window());
  }
};

void BM_ComposeMenuFrameWithNetworkAd(benchmark::State& state) {
  AdMenu menu;
  if (!menu.banner || !bannerShows(*menu.banner, "AdWhirlView")) return state.SkipWithError("no mediated ad shows");
  for (auto _ : state) benchmark::DoNotOptimize(menu.session->compose(static_cast<int>(state.range(0)), true).data());
}
BENCHMARK(BM_ComposeMenuFrameWithNetworkAd)->Apply(atBothScales)->Unit(benchmark::kMicrosecond);

// Main-thread CPU time of the run-loop turn that takes a rich-media reply and puts its view in the
// banner; the request and the wait for the server are outside the measure.
void BM_AdReplyToViewInBanner(benchmark::State& state) {
  AdMenu menu;
  if (!menu.banner) return state.SkipWithError("no banner");
  std::size_t asked = 0;
  for (auto _ : state) {
    menu.banner->adWhirlGetMobclix();
    ++asked;
    const double start = threadSeconds();
    menu.session->advance(0.001);
    state.SetIterationTime(threadSeconds() - start);
    if (!bannerShows(*menu.banner, "RichMediaAdView") || menu.richMedia.requests("/getad").size() != asked) {
      return state.SkipWithError("the rich-media ad did not arrive in the banner");
    }
  }
}
BENCHMARK(BM_AdReplyToViewInBanner)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
}  // namespace
