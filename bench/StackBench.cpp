// The stacking game: one tick with every object of a turn in the world (the step, the three stack
// checks and the view sync), and a whole three-turn game in virtual time.
#include <benchmark/benchmark.h>
#include <algorithm>
#include "BenchLaunch.h"
#include "foundation/Random.h"
#include "games/StackWorld.h"
#include "host/AppSession.h"
#include "support/TempDir.h"
#include "ui/UIAlertView.h"
#include "ui/UIImageView.h"

namespace {
// The world of a turn with all 45 drops made onto the stack (46 objects); play goes on through falls.
class FullWorld : public StackWorld {
 public:
  FullWorld() {
    Random::shared().seed(1);
    verorEzBg = std::make_shared<UIImageView>(CGRectMake(0, -20, 320, 480));
    floor = std::make_shared<UIImageView>(CGRectMake(0, 0, 20, 8));
    verorEzBg->addSubview(floor);
    initialPosX.fill(160);
    initialization();
    setupChipmuck();
    generateCan();
    generateGlass();
    generateLime();
    while (counter < kDrops) tick();
  }

 protected:
  void bonus(StackKind, int, float) override {}
  void fall() override {}
  void fallThestack() override {}
};

void BM_TickWith46Objects(benchmark::State& state) {
  FullWorld world;
  for (auto _ : state) world.tick();
  state.counters["objects"] = world.canCounter + world.glassCounter + world.limeCounter;
}
// 25 s of play after the last drop, the stack falling apart under the later ones.
BENCHMARK(BM_TickWith46Objects)->Iterations(1000)->Repetitions(5)->Unit(benchmark::kMicrosecond);

bool gameOverShown(AppSession& session) {
  auto alert = session.frontmostAlert();
  return alert && alert->message().rfind("Game Over.", 0) == 0;
}

// From "START" to the Game Over dialog: three turns whose stacks fall by themselves.
void BM_ThreeTurnGame(benchmark::State& state) {
  TempDir home;
  double virtualSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LaunchOptions options = benchLaunchOptions(home.path());
    AppSession session(options);
    session.launch();
    session.tapAlertButton("START");
    session.advance(5.5);
    session.tap(CGPointMake(79, 406));  // the menu's stacking button
    session.advance(0.5);
    state.ResumeTiming();
    session.tapAlertButton("START");
    virtualSeconds = 0;
    while (!gameOverShown(session) && virtualSeconds < 600) {
      session.advance(0.5);
      virtualSeconds += 0.5;
    }
    state.PauseTiming();
    if (!gameOverShown(session)) state.SkipWithError("no Game Over within 10 virtual minutes");
    session.terminate();
    state.ResumeTiming();
  }
  state.counters["virtual_s"] = virtualSeconds;
}
BENCHMARK(BM_ThreeTurnGame)->Unit(benchmark::kMillisecond);
}  // namespace
