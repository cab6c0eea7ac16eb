#include "engine/PointParticleSystem.h"
#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "engine/Director.h"
#include "engine/TextureVariants.h"
#include "foundation/Random.h"
#include "graphics/ImageBitmap.h"

namespace {
float randomMinus1To1() { return static_cast<float>(arc4random() / 4294967295.0 * 2 - 1); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

UIColor spread(const UIColor& value, const UIColor& var) {
  return {clamp01(value.red + var.red * randomMinus1To1()), clamp01(value.green + var.green * randomMinus1To1()),
          clamp01(value.blue + var.blue * randomMinus1To1()), clamp01(value.alpha + var.alpha * randomMinus1To1())};
}

// Per byte, a + b capped at 255.
std::uint32_t addSaturated(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t low = (a & 0x7f7f7f7fu) + (b & 0x7f7f7f7fu);
  const std::uint32_t overflow = ((a & b) | ((a | b) & low)) & 0x80808080u;
  return (low ^ ((a ^ b) & 0x80808080u)) | ((overflow >> 7) * 0xffu);
}

// Adds a row of premultiplied pixels into `to`, capping each channel.
void addRow(std::uint32_t* to, const std::uint32_t* from, int count) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    const __m128i sum = _mm_adds_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), sum);
  }
#endif
  for (; i < count; ++i) to[i] = addSaturated(from[i], to[i]);
}

// Premultiplied `source` over `target`.
std::uint32_t over(std::uint32_t source, std::uint32_t target) {
  const std::uint32_t keep = 255 - (source >> 24);
  std::uint32_t rb = (target & 0x00ff00ffu) * keep + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  std::uint32_t ag = ((target >> 8) & 0x00ff00ffu) * keep + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  return source + (rb | ag);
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

const std::vector<std::uint32_t>& PointParticleSystem::pointPixels(int size, const UIColor& color) {
  if (pixelsFrom_ != texture || pointPixels_.size() > 256) pointPixels_.clear(), pixelsFrom_ = texture;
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

void PointParticleSystem::draw(Canvas& canvas, const CGAffineTransform& toView) {
  // The points are blended into one picture of the area they cover, drawn with a single image:
  // hundreds of separate small images cost far more than a frame can spend.
  drawnCount_ = 0;
  const auto view = Director::sharedDirector().openGLView();
  if (!texture || !texture->bitmap() || !view) return;
  const int viewWidth = static_cast<int>(view->bounds().size.width);
  const int viewHeight = static_cast<int>(view->bounds().size.height);
  struct Point {
    int x, y, size;
    const Particle* particle;
  };
  std::vector<Point> points;
  int minX = viewWidth, minY = viewHeight, maxX = 0, maxY = 0;
  const CGPoint here = position();
  for (const Particle& p : particles_) {
    const int size = static_cast<int>(p.size + 0.5f);
    if (size <= 0 || p.color.alpha <= 0) continue;
    CGPoint local = p.pos;
    if (positionType == ParticlePositionType::Free) local.x += p.startPos.x - here.x, local.y += p.startPos.y - here.y;
    const CGPoint at = CGPointApplyAffineTransform(local, toView);
    const int x = static_cast<int>(std::floor(at.x - size / 2.0f + 0.5f));
    const int y = static_cast<int>(std::floor(at.y - size / 2.0f + 0.5f));
    if (x >= viewWidth || y >= viewHeight || x + size <= 0 || y + size <= 0) continue;
    points.push_back({x, y, size, &p});
    minX = std::min(minX, std::max(x, 0)), minY = std::min(minY, std::max(y, 0));
    maxX = std::max(maxX, std::min(x + size, viewWidth)), maxY = std::max(maxY, std::min(y + size, viewHeight));
  }
  drawnCount_ = static_cast<int>(points.size());
  if (points.empty()) return;
  const int width = maxX - minX, height = maxY - minY;
  batch_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (const Point& point : points) {
    const auto& pixels = pointPixels(point.size, point.particle->color);
    const int x0 = std::max(point.x, minX), x1 = std::min(point.x + point.size, maxX);
    const int y0 = std::max(point.y, minY), y1 = std::min(point.y + point.size, maxY);
    for (int y = y0; y < y1; ++y) {
      const std::uint32_t* from = &pixels[static_cast<std::size_t>((y - point.y) * point.size + (x0 - point.x))];
      std::uint32_t* to = &batch_[static_cast<std::size_t>((y - minY) * width + (x0 - minX))];
      if (blendAdditive) {
        addRow(to, from, x1 - x0);
      } else {
        for (int i = 0; i < x1 - x0; ++i) to[i] = over(from[i], to[i]);
      }
    }
  }
  const auto picture = UIImage::imageWithBitmap(ImageBitmap::overPixels(batch_.data(), width, height), "particles");
  canvas.drawImage(*picture, CGRectMake(minX, minY, width, height), 1,
                   blendAdditive ? CGBlendMode::Additive : CGBlendMode::Normal);
}
