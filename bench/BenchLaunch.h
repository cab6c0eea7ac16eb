// The launch every whole-application benchmark starts from: a given home, seeded, at noon on
// 18 December 2026, the console kept off standard error, composed at `scale` pixels a point (the
// window's is 2); the banner they look for in it; and the quick run.
#pragma once
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include "ads/GenericAdView.h"
#include "host/AppSession.h"

inline LaunchOptions benchLaunchOptions(const std::string& home, int scale = 1) {
  LaunchOptions launch;
  launch.scale = static_cast<float>(scale);
  launch.home = home;
  launch.seed = 1;
  launch.wallStart = 1797595200;  // 2026-12-18
  launch.echoConsole = false;
  return launch;
}

inline GenericAdView* findBanner(UIView& view) {
  if (auto* banner = dynamic_cast<GenericAdView*>(&view)) return banner;
  for (const auto& child : view.subviews()) {
    if (auto* banner = findBanner(*child)) return banner;
  }
  return nullptr;
}

// Whether the banner shows exactly one view, of that class (a house ad is a "UIButton").
inline bool bannerShows(GenericAdView& banner, const char* className) {
  return banner.subviews().size() == 1 && std::string(banner.subviews()[0]->className()) == className;
}

// KVORRA_BENCH_QUICK set: the test command runs every benchmark once to see that it still works;
// the slowest ones measure less.
inline bool quickBenchRun() { return std::getenv("KVORRA_BENCH_QUICK") != nullptr; }

// A compose benchmark runs at both scales the window uses: /1 and /2.
inline void atBothScales(benchmark::internal::Benchmark* bench) { bench->Arg(1)->Arg(2); }
