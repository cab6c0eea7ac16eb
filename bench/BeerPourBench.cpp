// The beer-pour game in the whole application: composing the busiest game frame whole (700 particles on
// the picture, every widget showing), a frame of play (pouring, no dialog), and a whole 45 s game with
// the finger down in virtual time, with and without every engine frame composed. Frames of play are
// composed as the window composes them: drawn again where they changed since the frame before.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include "FrameCopyAnchor.h"
#include "BenchLaunch.h"
#include "engine/Director.h"
#include "games/GameScene.h"
#include "games/TouchEffect.h"
#include "graphics/FrameBuffer.h"
#include "host/AppSession.h"
#include "support/TempDir.h"
#include "ui/UIAlertView.h"
#include "ui/UIButton.h"

namespace {
constexpr CGPoint kBeerPourButton{240, 406};
constexpr CGPoint kStartButton{145, 237};
constexpr CGPoint kPourPoint{160, 400};

// The application with a game just started, the pitcher over the middle glass.
std::unique_ptr<AppSession> startedGame(const TempDir& home, int scale) {
  LaunchOptions launch = benchLaunchOptions(home.path(), scale);
  auto session = std::make_unique<AppSession>(launch);
  session->launch();
  session->tapAlertButton("START");
  session->advance(5.5);
  session->tap(kBeerPourButton);
  session->tapAlertButton("OK");
  session->tap(kStartButton);
  return session;
}

std::shared_ptr<GameScene> game() {
  return std::dynamic_pointer_cast<GameScene>(Director::sharedDirector().runningScene());
}

void BM_ComposeGameFrame700Particles(benchmark::State& state) {
  TempDir home;
  auto session = startedGame(home, static_cast<int>(state.range(0)));
  game()->pitcher()->setPosition(CGPointMake(190, 200));
  session->touch(UITouchPhase::Began, kPourPoint);
  // The worst case: all 700 particles alive and on the picture at once, spread over it and held still
  // there, with the start button showing over the game's labels.
  auto pour = game()->pourEffect();
  pour->posVar = CGPointMake(220, 150);
  pour->life = 1e6f;
  pour->speed = 0;
  pour->gravity = CGPointMake(0, 0);
  pour->setPosition(CGPointMake(240, 160));
  pour->step(5.0);
  game()->startButton()->setAlpha(1);
  const FrameBuffer& frame = session->compose();
  if (pour->drawnCount() != TouchEffect::kCapacity) {
    return state.SkipWithError(("drawn particles: " + std::to_string(pour->drawnCount())).c_str());
  }
  // For a person to look at what is measured.
  const std::filesystem::path pictures = KVORRA_BENCH_PICTURES_DIR;
  std::filesystem::create_directories(pictures);
  const std::string picture = (pictures / ("BeerPourBusiestFrame@" + std::to_string(state.range(0)) + "x.png")).string();
  if (!frame.writePNG(picture)) return state.SkipWithError(("cannot write " + picture).c_str());
  std::fprintf(stderr, "busiest beer-pour frame: %s\n", picture.c_str());

  for (auto _ : state) benchmark::DoNotOptimize(session->composeWhole().data());
  state.counters["drawn"] = pour->drawnCount();
}
BENCHMARK(BM_ComposeGameFrame700Particles)->Apply(atBothScales)->Unit(benchmark::kMicrosecond);

// A frame of play: the finger down over the middle glass, the pour falling into it, no dialog and the
// start button hidden. Each frame is composed after one engine frame of play, which is not measured.
void BM_ComposePlayFrame(benchmark::State& state) {
  TempDir home;
  auto session = startedGame(home, static_cast<int>(state.range(0)));
  game()->pitcher()->setPosition(CGPointMake(190, 200));
  session->touch(UITouchPhase::Began, kPourPoint);
  session->advance(1.5);
  int drawn = 0;
  for (auto _ : state) {
    session->advance(Director::kFrameInterval);
    const auto began = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(session->compose().data());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    drawn += game()->pourEffect()->drawnCount();
  }
  if (session->frontmostAlert() || game()->startButton()->alpha() != 0 || game()->secondsLeft() <= 0) {
    return state.SkipWithError("the game is not in play");
  }
  if (drawn == 0) return state.SkipWithError("no particle was drawn");
  state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
// 1000 frames: about 17 s of the game's 45, which keeps it in play.
BENCHMARK(BM_ComposePlayFrame)->Apply(atBothScales)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

// A whole game with the finger down over the middle glass, in steps of one engine frame, each frame
// composed or not.
void wholeGame(benchmark::State& state, bool composeFrames) {
  TempDir home;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = startedGame(home, composeFrames ? static_cast<int>(state.range(0)) : 1);
    game()->pitcher()->setPosition(CGPointMake(190, 200));
    state.ResumeTiming();
    session->touch(UITouchPhase::Began, kPourPoint);
    const int frames = static_cast<int>(45 / Director::kFrameInterval) + 1;
    for (int frame = 0; frame < frames; ++frame) {
      session->advance(Director::kFrameInterval);
      if (composeFrames) benchmark::DoNotOptimize(session->compose().data());
    }
    if (!session->frontmostAlert()) state.SkipWithError("the game did not end");
    state.PauseTiming();
    session->terminate();
    state.ResumeTiming();
  }
}

void BM_WholeGameFingerDownFramesComposed(benchmark::State& state) { wholeGame(state, true); }
BENCHMARK(BM_WholeGameFingerDownFramesComposed)->Apply(atBothScales)->Unit(benchmark::kMillisecond);

// The same without composing: the game's own work (samples, scoring passes, particle steps, timers).
void BM_WholeGameFingerDownNotComposed(benchmark::State& state) { wholeGame(state, false); }
BENCHMARK(BM_WholeGameFingerDownNotComposed)->Unit(benchmark::kMillisecond);
}  // namespace
