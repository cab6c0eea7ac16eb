// The stacking game: one tick of a turn's world with all 46 objects in it (the step, the stack checks
// and the view sync) beside the bare physics step of the same world, for a standing stack and for a
// fallen one; and a whole three-turn game in virtual time.
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include "BenchLaunch.h"
#include "foundation/Random.h"
#include "games/StackWorld.h"
#include "host/AppSession.h"
#include "support/TempDir.h"
#include "ui/UIAlertView.h"
#include "ui/UIImageView.h"

namespace {
constexpr float kMiddle = 160;
constexpr float kFloorTop = StackWorld::kFloorLine + 4;  // the floor's polygon is 8 high
constexpr int kSettleTicks = 30;
// Ticks measured in one run of a standing stack: it still stands at the end.
constexpr int kStandingTicks = 200;

// Half the height of a kind's polygon.
float halfHeight(StackKind which) {
  switch (which) {
    case StackKind::Glass:
      return 16;
    case StackKind::Lime:
      return 8;
    case StackKind::Can:
      break;
  }
  return 24;
}

// A turn's world with its objects made and the base can in it; the screen's answers do nothing.
class TurnWorld : public StackWorld {
 public:
  TurnWorld() {
    Random::shared().seed(1);
    verorEzBg = std::make_shared<UIImageView>(CGRectMake(0, -20, 320, 480));
    floor = std::make_shared<UIImageView>(CGRectMake(0, 0, 20, 8));
    verorEzBg->addSubview(floor);
    initialPosX.fill(kMiddle);
    initialization();
    setupChipmuck();
    generateCan();
    generateGlass();
    generateLime();
  }

  // The physics library's step alone, as the tick makes it.
  void bareStep() { space->step(1.0 / chipmunkTime); }

  // Standing: every drop of the turn put straight onto the one below, centred, then let settle. No
  // player balances it: it leans slowly and falls after about 500 ticks.
  void stackAll() {
    float top = kFloorTop;
    canStack[0].body->setPosition(CGPointMake(kMiddle, top + halfHeight(StackKind::Can)));
    top += 2 * halfHeight(StackKind::Can);
    for (; counter < kDrops; ++counter) {
      const Kind k = kind(kindForSlot(counter));
      StackObject& object = k.stack[k.counter++];
      object.body->setPosition(CGPointMake(kMiddle, top + halfHeight(k.kind)));
      space->addShape(*object.shape);
      top += 2 * halfHeight(k.kind);
    }
    for (int i = 0; i < kSettleTicks; ++i) tick();
  }

  // Fallen: the game's drops, one every 60 ticks from a little higher than the last; the stack falls
  // apart under the later ones and the objects fall on past the floor.
  void dropAll() {
    while (counter < kDrops) tick();
  }

  int objectsInWorld() const { return canCounter + glassCounter + limeCounter; }

  // Empty while all 46 stand in one column on the floor, leaning by a few points at most, else what
  // is wrong.
  std::string notStanding() {
    float column = 0;
    for (StackKind which : kKinds) {
      const Kind k = kind(which);
      for (int i = 0; i < k.counter; ++i) {
        const CGPoint at = k.stack[i].body->position();
        if (std::fabs(at.x - kMiddle) > 4) return "an object stands off the middle, at x " + std::to_string(at.x);
        column += 2 * halfHeight(which);
      }
    }
    if (objectsInWorld() != kDrops + 1) return std::to_string(objectsInWorld()) + " objects";
    // The last drop is the top; the contacts may sink into each other by a little.
    const float top = glassStack[5].body->position().y + halfHeight(StackKind::Glass);
    if (std::fabs(top - (kFloorTop + column)) > 10) {
      return "the top is at " + std::to_string(top) + ", not " + std::to_string(kFloorTop + column);
    }
    return "";
  }

 protected:
  void bonus(StackKind, int, float) override {}
  void fall() override {}
  void fallThestack() override {}
};

void standingStack(benchmark::State& state, void (TurnWorld::*step)()) {
  TurnWorld world;
  world.stackAll();
  if (auto wrong = world.notStanding(); !wrong.empty()) return state.SkipWithError(wrong.c_str());
  for (auto _ : state) (world.*step)();
  if (auto wrong = world.notStanding(); !wrong.empty()) return state.SkipWithError(("it fell: " + wrong).c_str());
  state.counters["objects"] = world.objectsInWorld();
}

void fallenStack(benchmark::State& state, void (TurnWorld::*step)()) {
  TurnWorld world;
  world.dropAll();
  if (world.notStanding().empty()) return state.SkipWithError("the stack stands");
  for (auto _ : state) (world.*step)();
  state.counters["objects"] = world.objectsInWorld();
}

void BM_TickStandingStack46(benchmark::State& state) { standingStack(state, &TurnWorld::tick); }
void BM_BareStepStandingStack46(benchmark::State& state) { standingStack(state, &TurnWorld::bareStep); }
void BM_TickFallenStack46(benchmark::State& state) { fallenStack(state, &TurnWorld::tick); }
void BM_BareStepFallenStack46(benchmark::State& state) { fallenStack(state, &TurnWorld::bareStep); }
// A fixed count of ticks or steps, so each run ages its world alike.
BENCHMARK(BM_TickStandingStack46)->Iterations(kStandingTicks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareStepStandingStack46)->Iterations(kStandingTicks)->Unit(benchmark::kMicrosecond);
// 1000 ticks, about 33 s of play.
BENCHMARK(BM_TickFallenStack46)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareStepFallenStack46)->Iterations(1000)->Unit(benchmark::kMicrosecond);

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
