// The engine's frame: composing the landscape game picture with a full pour of 700 particles, at
// both scales the window uses, and one particle step.
#include <benchmark/benchmark.h>
#include "FrameCopyAnchor.h"
#include "engine/Director.h"
#include "engine/PointParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "foundation/Random.h"
#include "foundation/LaunchContext.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "graphics/FrameBuffer.h"
#include "ui/UIWindow.h"

namespace {
// 700 live beer particles, all on the picture (the worst case: every one is drawn).
std::shared_ptr<PointParticleSystem> fullPour() {
  Random::shared().seed(1);
  auto emitter = std::make_shared<PointParticleSystem>(700);
  emitter->angle = 270;
  emitter->life = 1e6f;  // the benchmark steps it for a long time
  emitter->startSize = emitter->endSize = 20;
  emitter->startColor = emitter->endColor = UIColor::colorWithRed(0.9f, 0.8f, 0, 0.6f);
  emitter->emissionRate = 7000;
  emitter->blendAdditive = true;
  emitter->texture = TextureCache::sharedTextureCache().addImage("fire.png");
  emitter->posVar = CGPointMake(220, 150);
  emitter->setPosition(CGPointMake(240, 160));
  emitter->step(0.2);
  return emitter;
}

std::shared_ptr<Sprite> add(Scene& scene, const char* file, CGPoint at, int z) {
  auto sprite = Sprite::spriteWithFile(file);
  sprite->setPosition(at);
  scene.addChild(sprite, z);
  return sprite;
}

void BM_ComposeLandscapeFrame700Particles(benchmark::State& state) {
  LaunchContext::begin();
  RunLoop::main().reset(std::make_shared<VirtualClock>(0));
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
  auto& director = Director::sharedDirector();
  director.attachInView(window);
  director.setDeviceOrientation(DeviceOrientation::LandscapeLeft);
  auto scene = std::make_shared<Scene>();
  add(*scene, "beerpour_bg.png", {240, 140}, -10);
  auto emitter = fullPour();
  scene->addChild(emitter, -10);
  add(*scene, "bar.png", {240, 305}, 10)->setScaleX(1.2f);
  add(*scene, "buttonbar.png", {50, 305}, 10)->setScaleX(1.2f);
  add(*scene, "jar1.png", {240, 200}, 2);
  for (float x : {90.0f, 210.0f, 330.0f}) add(*scene, "glass.png", {x, 50}, 10);
  director.runWithScene(scene);
  FrameBuffer frame(320, 480, static_cast<int>(state.range(0)));
  window->composeInto(frame);
  if (emitter->drawnCount() != 700) state.SkipWithError("not all 700 particles are drawn");
  for (auto _ : state) {
    window->composeInto(frame);
    benchmark::DoNotOptimize(frame.data());
  }
  LaunchContext::end();
}
BENCHMARK(BM_ComposeLandscapeFrame700Particles)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ParticleStep700(benchmark::State& state) {
  auto emitter = fullPour();
  if (emitter->particleCount() != 700) state.SkipWithError("the pour is not full");
  for (auto _ : state) {
    emitter->step(1.0 / 60);
    benchmark::DoNotOptimize(emitter->particleAtIndex(0));
  }
}
BENCHMARK(BM_ParticleStep700)->Unit(benchmark::kMicrosecond);
}  // namespace
