// The beer-pour game's pour: a point particle emitter whose particles are the beer falling from the
// pitcher. An effect made while `lifeParical` is set has particles of no life and emits nothing.
#pragma once
#include "foundation/LaunchGlobal.h"
#include <memory>
#include "engine/PointParticleSystem.h"

// Set once a game has ended or been left, so that later touches pour nothing that shows or scores.
extern LaunchGlobal<bool> lifeParical;

class TouchEffect : public PointParticleSystem {
 public:
  static constexpr int kCapacity = 700;

  // The engine's node factory: a new effect of kCapacity particles.
  static std::shared_ptr<TouchEffect> node();
  explicit TouchEffect(int totalParticles);
};
