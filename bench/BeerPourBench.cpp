// The beer-pour game in the whole application: composing one game frame with a full pour of 700
// particles and every widget showing, and a whole 45 s game with the finger down in virtual time,
// with and without every engine frame composed.
#include <benchmark/benchmark.h>
#include "BenchLaunch.h"
#include "engine/Director.h"
#include "games/GameScene.h"
#include "games/TouchEffect.h"
#include "graphics/FrameBuffer.h"
#include "host/AppSession.h"
#include "support/TempDir.h"
#include "ui/UIButton.h"

namespace {
constexpr CGPoint kBeerPourButton{240, 406};
constexpr CGPoint kStartButton{145, 237};
constexpr CGPoint kPourPoint{160, 400};

// The application with a game just started, the pitcher over the middle glass.
std::unique_ptr<AppSession> startedGame(const TempDir& home) {
  LaunchOptions launch = benchLaunchOptions(home.path());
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
  auto session = startedGame(home);
  game()->pitcher()->setPosition(CGPointMake(190, 200));
  session->touch(UITouchPhase::Began, kPourPoint);
  // The worst case: all 700 particles alive and on the picture at once, spread over it, with the
  // start button showing over the game's labels.
  auto pour = game()->pourEffect();
  pour->posVar = CGPointMake(220, 150);
  pour->life = 1e6f;
  pour->setPosition(CGPointMake(240, 160));
  pour->step(5.0);
  game()->startButton()->setAlpha(1);
  if (pour->particleCount() != TouchEffect::kCapacity) state.SkipWithError("the pour is not full");

  for (auto _ : state) benchmark::DoNotOptimize(session->compose().data());
}
BENCHMARK(BM_ComposeGameFrame700Particles)->Unit(benchmark::kMicrosecond);

// A whole game with the finger down over the middle glass, in steps of one engine frame, each frame
// composed or not.
void wholeGame(benchmark::State& state, bool composeFrames) {
  TempDir home;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = startedGame(home);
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
BENCHMARK(BM_WholeGameFingerDownFramesComposed)->Unit(benchmark::kMillisecond);

// The same without composing: the game's own work (samples, scoring passes, particle steps, timers).
void BM_WholeGameFingerDownNotComposed(benchmark::State& state) { wholeGame(state, false); }
BENCHMARK(BM_WholeGameFingerDownNotComposed)->Unit(benchmark::kMillisecond);
}  // namespace
