// The stacking game's world without its screen: drops, checks, the fall test and the view sync.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "foundation/Random.h"
#include "games/StackWorld.h"
#include "ui/UIImageView.h"

namespace {
// A world whose bonuses and falls are only written down; play goes on after a fall.
class RecordingWorld : public StackWorld {
 public:
  struct Bonus {
    StackKind kind;
    int index;
  };
  RecordingWorld() {
    Random::shared().seed(3);
    verorEzBg = std::make_shared<UIImageView>(CGRectMake(0, -20, 320, 480));
    floor = std::make_shared<UIImageView>(CGRectMake(0, 0, 20, 8));
    verorEzBg->addSubview(floor);
    initialization();
    setupChipmuck();
    newTurn();
  }
  void newTurn() {
    removeObjects();
    initialization();
    generateCan();
    generateGlass();
    generateLime();
  }
  // Ticks until the kind's counter grows; the tick count, or -1 after `limit` ticks.
  int ticksUntilDrop(int limit = 200) {
    const int before = canCounter + glassCounter + limeCounter;
    for (int n = 1; n <= limit; ++n) {
      tick();
      if (canCounter + glassCounter + limeCounter > before) return n;
    }
    return -1;
  }
  StackObject& lastDropped(StackKind kind) {
    switch (kind) {
      case StackKind::Glass:
        return glassStack[static_cast<std::size_t>(glassCounter - 1)];
      case StackKind::Lime:
        return limeStack[static_cast<std::size_t>(limeCounter - 1)];
      case StackKind::Can:
        break;
    }
    return canStack[static_cast<std::size_t>(canCounter - 1)];
  }

  std::vector<Bonus> bonuses;
  int falls = 0;
  float glassFiveAtFall = 0;

 protected:
  void bonus(StackKind kind, int index, float) override { bonuses.push_back({kind, index}); }
  void fall() override {
    if (++falls == 1 && glassStack[5].body) glassFiveAtFall = glassStack[5].body->position().y;
  }
  void fallThestack() override {}
};

// The base can settles and rides the stack: it is counted in every tick.
void settle(RecordingWorld& world) {
  for (int i = 0; i < 30; ++i) world.tick();
  ASSERT_EQ(world.prevStackCount, 1);
  ASSERT_EQ(world.falls, 0);
}
}  // namespace

TEST(StackWorld, DropsOneObjectEverySixtyTicksInTheSlotsOrder) {
  RecordingWorld world;
  std::vector<StackKind> kinds;
  for (int slot = 0; slot < 45; ++slot) {
    const int glasses = world.glassCounter, limes = world.limeCounter;
    ASSERT_EQ(world.ticksUntilDrop(), 60) << "slot " << slot;
    EXPECT_EQ(world.running, 60 * (slot + 1));
    kinds.push_back(world.glassCounter > glasses ? StackKind::Glass
                    : world.limeCounter > limes  ? StackKind::Lime
                                                 : StackKind::Can);
  }
  for (int slot = 0; slot < 45; ++slot) {
    const bool glass = slot == 6 || slot == 14 || slot == 21 || slot == 29 || slot == 36 || slot == 44;
    const bool lime = slot == 13 || slot == 28 || slot == 43;
    EXPECT_EQ(kinds[static_cast<std::size_t>(slot)], glass ? StackKind::Glass : lime ? StackKind::Lime : StackKind::Can)
        << "slot " << slot;
  }
  EXPECT_EQ(world.canCounter, 37);
  EXPECT_EQ(world.glassCounter, 6);
  EXPECT_EQ(world.limeCounter, 3);
  EXPECT_EQ(world.ticksUntilDrop(), -1);
  // The glasses and limes that are never dropped stay out of the world, their pictures parked.
  for (std::size_t i : {6u, 7u}) EXPECT_EQ(world.shotglass[i]->center(), CGPointMake(160, -2500));
  for (std::size_t i : {3u, 4u}) EXPECT_EQ(world.lime[i]->center(), CGPointMake(160, -2500));
}

TEST(StackWorld, ALaterTurnDropsFirstAtTheNextMultipleOfSixtyTicks) {
  RecordingWorld world;
  for (int i = 0; i < 100; ++i) world.tick();
  world.newTurn();
  EXPECT_EQ(world.ticksUntilDrop(), 20);
  EXPECT_EQ(world.running, 120);
}

TEST(StackWorld, DropsRiseByTwentyThenByThirtyAfterFiveBonuses) {
  RecordingWorld world;
  const struct {
    int canOnScreen;
    int rise;
  } drops[] = {{0, 20}, {0, 20}, {5, 20}, {6, 30}, {9, 30}};
  int height = 510;
  for (const auto& drop : drops) {
    world.canOnScreen = drop.canOnScreen;
    ASSERT_GT(world.ticksUntilDrop(), 0);
    height += drop.rise;
    const CGPoint at = world.lastDropped(StackKind::Can).body->position();
    EXPECT_EQ(at.y, height);
    EXPECT_NE(std::find(world.initialPosX.begin(), world.initialPosX.end(), static_cast<int>(at.x)),
              world.initialPosX.end());
    EXPECT_EQ(world.lastDropped(StackKind::Can).body->velocity(), CGPointMake(0, 0));
  }
  EXPECT_EQ(height, 530 + 20 * 2 + 30 * 2);
}

TEST(StackWorld, CountsObjectsMovingSidewaysInsideTheWindowOnly) {
  const struct {
    float vx;
    float y;
    bool wasStacked;
    bool counted;
    bool stacked;
    bool passed;
  } cases[] = {
      {0.001f, 100, false, true, true, false},   {4.99f, 100, false, true, true, false},
      {-4.99f, 100, false, true, true, false},   {0, 100, false, false, false, false},
      {5, 100, false, false, false, false},      {-5, 100, false, false, false, false},
      {12, 100, true, false, true, false},       // counted before, still above the floor line
      {0, 39, true, false, false, true},         // below it: missed
      {0, 40, true, false, true, false},         // at it: not yet
  };
  for (const auto& c : cases) {
    RecordingWorld world;
    StackObject& base = world.canStack[0];
    base.isStacked = c.wasStacked;
    base.body->setPosition(CGPointMake(160, c.y));
    base.body->setVelocity(CGPointMake(c.vx, 0));
    world.checkCanStacked();
    EXPECT_EQ(world.canScore, c.counted ? 1 : 0) << "vx " << c.vx << " y " << c.y;
    EXPECT_EQ(world.stackCount, world.canScore);
    EXPECT_EQ(base.isStacked, c.stacked) << "vx " << c.vx << " y " << c.y;
    EXPECT_EQ(base.isPassed, c.passed) << "vx " << c.vx << " y " << c.y;
  }
}

TEST(StackWorld, ABonusComesWithEachNewRecordOfAKindsCount) {
  RecordingWorld world;
  world.createObject(StackKind::Can);
  world.createObject(StackKind::Glass);
  for (auto* object : {&world.canStack[0], &world.canStack[1], &world.glassStack[0]}) {
    object->body->setVelocity(CGPointMake(1, 0));
  }
  world.checkCanStacked();
  world.checkGlassStacked();
  ASSERT_EQ(world.bonuses.size(), 3u);
  EXPECT_EQ(world.bonuses[0].index, 0);  // the base can sets the cans' first record
  EXPECT_EQ(world.bonuses[1].index, 1);
  EXPECT_EQ(world.bonuses[2].kind, StackKind::Glass);
  EXPECT_EQ(world.prevCanScore, 2);
  // The same counts in a later tick earn nothing.
  world.canScore = world.glassScore = 0;
  world.checkCanStacked();
  world.checkGlassStacked();
  EXPECT_EQ(world.bonuses.size(), 3u);
}

TEST(StackWorld, OneObjectFewerCountedThanInTheLastTickIsAFall) {
  RecordingWorld world;
  settle(world);
  world.canStack[0].body->setVelocity(CGPointMake(30, 0));  // knocked sideways for a moment
  world.tick();
  EXPECT_EQ(world.falls, 1);
  EXPECT_EQ(world.prevStackCount, 1);  // a fall keeps the last count
}

TEST(StackWorld, AfterTheLastDropTheTurnEndsWhenShotGlassFiveReachesTheFloorLine) {
  RecordingWorld world;
  settle(world);
  for (int i = 0; i <= 5; ++i) world.createObject(StackKind::Glass);
  world.counter = 45;  // all 45 drops made
  // Glass 5 falls past, far from the stack; the others are put out of the way.
  for (int i = 0; i < 5; ++i) world.glassStack[static_cast<std::size_t>(i)].body->setPosition(CGPointMake(-500, 1e4f));
  world.glassStack[5].body->setPosition(CGPointMake(30, 60));
  int ticks = 0;
  while (world.falls == 0 && ticks < 100) {
    EXPECT_GT(world.glassStack[5].body->position().y, 40) << "fell early";
    world.tick();
    ++ticks;
  }
  EXPECT_EQ(world.falls, 1);
  EXPECT_LE(world.glassFiveAtFall, 40);
  EXPECT_GT(world.glassFiveAtFall, 35);
}

TEST(StackWorld, TheFloorCarriesTheCountedObjectsOnly) {
  RecordingWorld world;
  settle(world);
  world.createObject(StackKind::Can);  // falling, not counted
  const CGPoint base = world.canStack[0].body->position();
  const CGPoint falling = world.canStack[1].body->position();
  world.stackMove(200);
  EXPECT_EQ(world.floorBody->position(), CGPointMake(200, 40));
  EXPECT_FLOAT_EQ(world.canStack[0].body->position().x, base.x + 40);
  EXPECT_EQ(world.canStack[1].body->position(), falling);
}

TEST(StackWorld, StepsAreAThirtiethOfASecondAndATwentiethAfterAFall) {
  for (const float chipmunkTime : {30.0f, 20.0f}) {
    RecordingWorld world;
    world.createObject(StackKind::Lime);
    world.limeStack[0].body->setPosition(CGPointMake(-200, 600));
    world.chipmunkTime = chipmunkTime;
    world.tick();
    EXPECT_NEAR(world.limeStack[0].body->velocity().y, -40 / chipmunkTime, 1e-5);
  }
}

TEST(StackWorld, PicturesFollowTheirBodiesAndTheTeardownEmptiesTheWorld) {
  RecordingWorld world;
  world.createObject(StackKind::Can);
  world.stackMove(100);
  world.tick();
  EXPECT_EQ(world.floor->center(), CGPointMake(100, 440));
  const CGPoint p = world.canStack[1].body->position();
  EXPECT_EQ(world.can[1]->center(), CGPointMake(p.x, 480 - p.y));
  EXPECT_EQ(world.can[2]->center(), CGPointMake(160, -2500));

  world.removeObjects();
  world.removeObjects();
  int shapes = 0;
  world.space->eachShape([&](PhysicsShape&) { ++shapes; });
  EXPECT_EQ(shapes, 1);  // the floor
  EXPECT_EQ(world.verorEzBg->subviews().size(), 1u);
  EXPECT_EQ(world.can[0], nullptr);
  EXPECT_EQ(world.canStack[0].body, nullptr);
}
