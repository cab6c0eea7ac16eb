#include "engine/PointParticleSystem.h"
#include <cairo.h>
#include <algorithm>
#include <cmath>
#include "foundation/Random.h"
#include "graphics/ImageBitmap.h"

namespace {
float randomMinus1To1() { return static_cast<float>(arc4random() / 4294967295.0 * 2 - 1); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

UIColor spread(const UIColor& value, const UIColor& var) {
  return {clamp01(value.red + var.red * randomMinus1To1()), clamp01(value.green + var.green * randomMinus1To1()),
          clamp01(value.blue + var.blue * randomMinus1To1()), clamp01(value.alpha + var.alpha * randomMinus1To1())};
}

// A copy of `image` with its colour channels multiplied by (r, g, b).
std::shared_ptr<UIImage> multiplied(const UIImage& image, float r, float g, float b) {
  cairo_surface_t* source = image.bitmap()->surface();
  cairo_surface_flush(source);
  const int width = cairo_image_surface_get_width(source), height = cairo_image_surface_get_height(source);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  const int sourceStride = cairo_image_surface_get_stride(source), targetStride = cairo_image_surface_get_stride(target);
  const unsigned char* from = cairo_image_surface_get_data(source);
  unsigned char* to = cairo_image_surface_get_data(target);
  const auto scale = [](std::uint32_t channel, float factor) {
    return static_cast<std::uint32_t>(std::lround(static_cast<float>(channel) * factor));
  };
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(from + y * sourceStride);
    auto* out = reinterpret_cast<std::uint32_t*>(to + y * targetStride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = in[x];  // premultiplied, so scaling the channels is the whole tint
      out[x] = (p & 0xff000000u) | scale((p >> 16) & 0xff, r) << 16 | scale((p >> 8) & 0xff, g) << 8 |
               scale(p & 0xff, b);
    }
  }
  cairo_surface_mark_dirty(target);
  return UIImage::imageWithBitmap(std::make_shared<ImageBitmap>(target), image.name());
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

const UIImage& PointParticleSystem::tintedTexture(const UIColor& color) {
  if (tintedFrom_ != texture || tinted_.size() > 256) tinted_.clear(), tintedFrom_ = texture;
  // 6 bits a channel: finer steps are not visible on such small points.
  const auto level = [](float v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * 63)); };
  const std::uint32_t key = level(color.red) << 12 | level(color.green) << 6 | level(color.blue);
  if (key == 0x3ffff) return *texture;
  auto& image = tinted_[key];
  if (!image) image = multiplied(*texture, (key >> 12) / 63.0f, ((key >> 6) & 63) / 63.0f, (key & 63) / 63.0f);
  return *image;
}

void PointParticleSystem::draw(Canvas& canvas, const CGAffineTransform& toView) {
  if (!texture || !texture->bitmap()) return;
  const CGBlendMode mode = blendAdditive ? CGBlendMode::Additive : CGBlendMode::Normal;
  const CGPoint here = position();
  for (const Particle& p : particles_) {
    if (p.size <= 0 || p.color.alpha <= 0) continue;
    CGPoint local = p.pos;
    if (positionType == ParticlePositionType::Free) local.x += p.startPos.x - here.x, local.y += p.startPos.y - here.y;
    const CGPoint at = CGPointApplyAffineTransform(local, toView);
    canvas.drawImage(tintedTexture(p.color), CGRectMake(at.x - p.size / 2, at.y - p.size / 2, p.size, p.size),
                     clamp01(p.color.alpha), mode);
  }
}
