#include <gtest/gtest.h>
#include "engine/PointParticleSystem.h"
#include "engine/Scene.h"
#include "foundation/Random.h"
#include "platform/engine/EngineTest.h"

namespace {
using PointParticleSystemTest = EngineTest;

// The pour: up to 700 particles of 5 s at 140 a second, straight down, for 100 s.
std::shared_ptr<PointParticleSystem> pour(int capacity = 700) {
  auto emitter = std::make_shared<PointParticleSystem>(capacity);
  emitter->duration = 100;
  emitter->angle = 270;
  emitter->life = 5;
  emitter->speed = 200;
  emitter->gravity = CGPointMake(0, 5);
  emitter->startSize = emitter->endSize = 20;
  emitter->startColor = emitter->endColor = UIColor::colorWithRed(0.9f, 0.8f, 0, 0.6f);
  emitter->emissionRate = 700 / 5.0f;
  emitter->blendAdditive = true;
  return emitter;
}

struct Snapshot {
  float x, y, life, size;
  bool operator==(const Snapshot&) const = default;
};

std::vector<Snapshot> runSpread(std::uint64_t seed) {
  Random::shared().seed(seed);
  auto emitter = pour();
  emitter->angleVar = 20, emitter->speedVar = 50, emitter->lifeVar = 1, emitter->startSizeVar = 5;
  emitter->posVar = CGPointMake(10, 3);
  for (int i = 0; i < 30; ++i) emitter->step(1.0 / 60);
  std::vector<Snapshot> out;
  for (int i = 0; i < emitter->particleCount(); ++i) {
    const Particle& p = emitter->particleAtIndex(i);
    out.push_back({p.pos.x, p.pos.y, p.life, p.size});
  }
  return out;
}
}  // namespace

TEST_F(PointParticleSystemTest, EmitsAtItsRateUpToItsCapacityUntilItsDurationEnds) {
  auto scene = std::make_shared<Scene>();
  auto emitter = pour();
  scene->addChild(emitter);
  director().runWithScene(scene);
  const struct {
    double at;
    int low, high;
  } counts[] = {{1, 139, 140}, {2, 279, 280}, {4.9, 685, 686}, {10, 690, 700}, {100, 690, 700}};
  for (const auto& c : counts) {
    RunLoop::main().advance(c.at - RunLoop::main().now());
    EXPECT_GE(emitter->particleCount(), c.low) << "at " << c.at;
    EXPECT_LE(emitter->particleCount(), c.high) << "at " << c.at;
  }
  EXPECT_TRUE(emitter->isActive());
  RunLoop::main().advance(0.1);
  EXPECT_FALSE(emitter->isActive());
  RunLoop::main().advance(4.8);
  EXPECT_GT(emitter->particleCount(), 0);  // the last ones still live out their 5 s
  RunLoop::main().advance(0.3);
  EXPECT_EQ(emitter->particleCount(), 0);
}

TEST_F(PointParticleSystemTest, ParticlesEndWithTheirLifeOrWhenTheirLifeIsSetToZero) {
  auto emitter = pour();
  emitter->life = 0.5f;
  emitter->step(0.1);
  ASSERT_EQ(emitter->particleCount(), 13);
  EXPECT_NEAR(emitter->particleAtIndex(0).life, 0.4f, 1e-6);
  emitter->stopSystem();
  emitter->particleAtIndex(3).life = 0;
  emitter->particleAtIndex(7).life = 0;
  emitter->step(0.1);
  EXPECT_EQ(emitter->particleCount(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_GT(emitter->particleAtIndex(i).life, 0);
  emitter->step(0.35);
  EXPECT_EQ(emitter->particleCount(), 0);

  auto dead = pour();  // no life: nothing is ever emitted
  dead->life = 0;
  dead->emissionRate = 0;
  for (int i = 0; i < 60; ++i) dead->step(1.0 / 60);
  EXPECT_EQ(dead->particleCount(), 0);
}

TEST_F(PointParticleSystemTest, FreeParticlesMoveOnFromTheirBirthPoint) {
  auto emitter = pour();
  emitter->emissionRate = 10;
  emitter->setPosition(CGPointMake(290, 170));
  emitter->step(0.15);  // one particle, born and moved 0.15 s
  ASSERT_EQ(emitter->particleCount(), 1);
  emitter->setPosition(CGPointMake(100, 170));
  emitter->step(0.1);
  ASSERT_EQ(emitter->particleCount(), 2);
  const Particle& first = emitter->particleAtIndex(0);
  const Particle& second = emitter->particleAtIndex(1);
  EXPECT_EQ(first.startPos, CGPointMake(290, 170));
  EXPECT_EQ(second.startPos, CGPointMake(100, 170));
  // Down at 200 points a second, slowed by the upward gravity of 5: v = -200 + 5t each step.
  EXPECT_NEAR(first.pos.x, 0, 1e-3);
  EXPECT_NEAR(first.pos.y, (-200 + 5 * 0.15) * 0.15 + (-200 + 5 * 0.25) * 0.1, 1e-3);
  EXPECT_NEAR(second.pos.y, (-200 + 5 * 0.1) * 0.1, 1e-3);
  EXPECT_NEAR(first.life, 4.75f, 1e-5);
}

TEST_F(PointParticleSystemTest, ASeededRandomReplaysTheSameParticles) {
  const auto first = runSpread(7);
  EXPECT_EQ(first.size(), 70u);  // half a second at 140 a second
  EXPECT_EQ(runSpread(7), first);
  EXPECT_NE(runSpread(8), first);
  float minX = 1e9, maxX = -1e9;
  for (const auto& s : first) minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
  EXPECT_LT(maxX - minX, 2 * (10 + 0.5f * 250 * std::sin(20 * M_PI / 180)) + 1);
  EXPECT_GT(maxX - minX, 10);
}

TEST_F(PointParticleSystemTest, DrawsTintedAdditivePointsWhereTheParticlesAreInTheTurnedView) {
  attach(DeviceOrientation::LandscapeLeft);
  auto scene = std::make_shared<Scene>();
  const auto still = [&](int capacity, CGPoint at) {
    auto emitter = pour(capacity);
    emitter->texture = solidImage(8, 8, UIColor::whiteColor());
    emitter->speed = 0, emitter->gravity = CGPointMake(0, 0);
    emitter->startSize = emitter->endSize = 10;
    emitter->emissionRate = 600;
    emitter->life = 60;
    emitter->setPosition(at);
    scene->addChild(emitter, -10);
    return emitter;
  };
  auto one = still(1, {100, 200});
  auto two = still(2, {300, 150});
  two->positionType = ParticlePositionType::Grouped;
  auto plain = still(2, {300, 300});
  plain->blendAdditive = false;
  plain->startColor = plain->endColor = UIColor::colorWithWhite(1, 0.6f);
  director().runWithScene(scene);
  RunLoop::main().advance(0.1);
  one->setPosition(CGPointMake(50, 50));  // free: its particle stays where it was born
  two->setPosition(CGPointMake(300, 100));  // grouped: its particles follow

  const FrameBuffer& fb = compose();
  const UIColor once{0.9f * 0.6f, 0.8f * 0.6f, 0, 1}, twice{1, 0.96f, 0, 1};
  expectColor(fb, {200, 100}, once);
  expectColor(fb, {204, 96}, once);
  expectColor(fb, {207, 100}, UIColor::blackColor());
  expectColor(fb, {50, 50}, UIColor::blackColor());
  expectColor(fb, {100, 300}, twice);
  expectColor(fb, {150, 300}, UIColor::blackColor());
  expectColor(fb, {300, 300}, UIColor::colorWithWhite(0.6f + 0.6f * 0.4f, 1));  // one over the other
}

TEST_F(PointParticleSystemTest, CountsOnlyThePointsItDrewOnThePicture) {
  attach(DeviceOrientation::LandscapeLeft);
  auto scene = std::make_shared<Scene>();
  auto on = pour(3), below = pour(3);
  for (const auto& emitter : {on, below}) {
    emitter->texture = solidImage(8, 8, UIColor::whiteColor());
    emitter->speed = 0, emitter->gravity = CGPointMake(0, 0);
    scene->addChild(emitter, -10);
  }
  on->setPosition(CGPointMake(240, 160));
  below->setPosition(CGPointMake(240, -30));
  director().runWithScene(scene);
  RunLoop::main().advance(0.1);
  compose();
  EXPECT_EQ(on->particleCount(), 3);
  EXPECT_EQ(on->drawnCount(), 3);
  EXPECT_EQ(below->particleCount(), 3);
  EXPECT_EQ(below->drawnCount(), 0);
}
