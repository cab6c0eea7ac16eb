#include "engine/PointParticleSystem.h"
#include <algorithm>
#include <cmath>
#include "engine/Director.h"
#include "engine/TextureVariants.h"
#include "foundation/Random.h"

namespace {
float randomMinus1To1() { return static_cast<float>(arc4random() / 4294967295.0 * 2 - 1); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

UIColor spread(const UIColor& value, const UIColor& var) {
  return {clamp01(value.red + var.red * randomMinus1To1()), clamp01(value.green + var.green * randomMinus1To1()),
          clamp01(value.blue + var.blue * randomMinus1To1()), clamp01(value.alpha + var.alpha * randomMinus1To1())};
}

}  // namespace

PointParticleSystem::PointParticleSystem(int totalParticles) : totalParticles_(std::max(0, totalParticles)) {
  particles_.reserve(static_cast<std::size_t>(totalParticles_));
  schedule("step", [this](double dt) { step(dt); });
}

void PointParticleSystem::addParticle() {
  Particle p;
  p.startPos = position();
  p.pos = CGPointMake(posVar.x * randomMinus1To1(), posVar.y * randomMinus1To1());
  const double radians = (angle + angleVar * randomMinus1To1()) * M_PI / 180.0;
  const float s = speed + speedVar * randomMinus1To1();
  p.dir = CGPointMake(static_cast<float>(std::cos(radians)) * s, static_cast<float>(std::sin(radians)) * s);
  p.life = std::max(0.0f, life + lifeVar * randomMinus1To1());
  const UIColor start = spread(startColor, startColorVar), end = spread(endColor, endColorVar);
  p.size = std::max(0.0f, startSize + startSizeVar * randomMinus1To1());
  const float endingSize = std::max(0.0f, endSize + endSizeVar * randomMinus1To1());
  p.color = start;
  if (p.life > 0) {
    p.deltaColor = {(end.red - start.red) / p.life, (end.green - start.green) / p.life,
                    (end.blue - start.blue) / p.life, (end.alpha - start.alpha) / p.life};
    p.deltaSize = (endingSize - p.size) / p.life;
  }
  particles_.push_back(p);
}

void PointParticleSystem::step(double dt) {
  if (!particles_.empty()) ++steps_;
  if (active_ && emissionRate > 0) {
    const double interval = 1.0 / emissionRate;
    emitCounter_ += dt;
    while (particleCount() < totalParticles_ && emitCounter_ > interval) {
      addParticle();
      emitCounter_ -= interval;
    }
    elapsed_ += dt;
    if (duration != kDurationInfinity && elapsed_ > duration) stopSystem();
  }
  const float t = static_cast<float>(dt);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.life -= t;
    if (p.life <= 0) {
      // Dropped by moving the last one into its place.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.dir.x += gravity.x * t, p.dir.y += gravity.y * t;
    p.pos.x += p.dir.x * t, p.pos.y += p.dir.y * t;
    p.color = {p.color.red + p.deltaColor.red * t, p.color.green + p.deltaColor.green * t,
               p.color.blue + p.deltaColor.blue * t, p.color.alpha + p.deltaColor.alpha * t};
    p.size = std::max(0.0f, p.size + p.deltaSize * t);
    ++i;
  }
}

const std::vector<std::uint32_t>& PointParticleSystem::pointPixels(int size, const UIColor& color) {
  // 6 bits a channel: finer steps do not show on such small, soft points.
  const auto level = [](float v) { return static_cast<std::uint64_t>(std::lround(clamp01(v) * 63)); };
  const std::uint64_t key = static_cast<std::uint64_t>(size) << 24 | level(color.red) << 18 |
                            level(color.green) << 12 | level(color.blue) << 6 | level(color.alpha);
  auto& pixels = pointPixels_[key];
  if (pixels.empty()) {
    const auto value = [&](int shift) { return ((key >> shift) & 63) / 63.0f; };
    pixels = TextureVariants::tintedPixels(*texture, size, {value(18), value(12), value(6), value(0)});
  }
  return pixels;
}

template <class Shown>
void PointParticleSystem::forEachShownPoint(const CGAffineTransform& toView, CGFloat scale, Shown&& shown) const {
  const auto view = Director::sharedDirector().openGLView();
  if (!texture || !texture->bitmap() || !view) return;
  const CGSize viewSize = view->bounds().size;
  // Whole points, each as many device pixels a side as its size shows on the picture.
  const CGPoint here = position();
  for (const Particle& p : particles_) {
    const int size = static_cast<int>(p.size + 0.5f);
    if (size <= 0 || p.color.alpha <= 0) continue;
    CGPoint local = p.pos;
    if (positionType == ParticlePositionType::Free) local.x += p.startPos.x - here.x, local.y += p.startPos.y - here.y;
    const CGPoint at = CGPointApplyAffineTransform(local, toView);
    const CGPoint topLeft{std::floor(at.x - size / 2.0f + 0.5f), std::floor(at.y - size / 2.0f + 0.5f)};
    if (topLeft.x >= viewSize.width || topLeft.y >= viewSize.height || topLeft.x + size <= 0 || topLeft.y + size <= 0) {
      continue;
    }
    shown(p, topLeft, std::max(1, static_cast<int>(size * scale + 0.5f)));
  }
}

void PointParticleSystem::draw(Canvas& canvas, const CGAffineTransform& toView) {
  drawnCount_ = 0;
  points_.clear();
  // Between frames only: the points below keep pointers into the cache.
  if (pixelsFrom_ != texture || pointPixels_.size() > 256) pointPixels_.clear(), pixelsFrom_ = texture;
  const std::uint32_t* last = nullptr;
  int lastSize = 0;
  UIColor lastColor;
  forEachShownPoint(toView, canvas.deviceScale(), [&](const Particle& p, CGPoint topLeft, int pixels) {
    // Neighbours mostly look alike (a pour's particles all do): the last look-up serves again.
    if (!last || pixels != lastSize || !(p.color == lastColor)) {
      last = pointPixels(pixels, p.color).data(), lastSize = pixels, lastColor = p.color;
    }
    points_.push_back({topLeft, pixels, last});
  });
  if (points_.empty()) return;
  drawnCount_ = static_cast<int>(points_.size());
  // Added straight into the picture: hundreds of separate small images cost far more than a frame
  // can spend.
  canvas.addPoints(points_, blendAdditive ? CGBlendMode::Additive : CGBlendMode::Normal);
}

std::optional<Drawing> PointParticleSystem::drawing(const CGAffineTransform& toView, CGFloat scale) const {
  CGFloat minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  forEachShownPoint(toView, scale, [&](const Particle&, CGPoint topLeft, int pixels) {
    const CGFloat side = pixels / scale;
    minX = std::min(minX, topLeft.x), maxX = std::max(maxX, topLeft.x + side);
    minY = std::min(minY, topLeft.y), maxY = std::max(maxY, topLeft.y + side);
  });
  if (minX > maxX) return std::nullopt;
  return Drawing(weak_from_this(), CGRectMake(minX, minY, maxX - minX, maxY - minY))
      .add(toView)
      .add(drawRevision())
      .add(steps_);
}
