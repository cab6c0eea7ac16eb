#include "games/TouchEffect.h"
#include "engine/TextureCache.h"

LaunchGlobal<bool> lifeParical{false};

std::shared_ptr<TouchEffect> TouchEffect::node() { return std::make_shared<TouchEffect>(kCapacity); }

TouchEffect::TouchEffect(int totalParticles) : PointParticleSystem(totalParticles) {
  duration = 100;
  angle = 270;  // straight down
  life = lifeParical ? 0.0f : 5.0f;
  speed = 200;
  gravity.y = 5;
  startSize = endSize = 20;
  startColor = endColor = UIColor::colorWithRed(0.9f, 0.8f, 0.0f, 0.6f);
  emissionRate = life > 0 ? static_cast<float>(totalParticles) / life : 0.0f;
  blendAdditive = true;
  texture = TextureCache::sharedTextureCache().addImage("fire.png");
}
