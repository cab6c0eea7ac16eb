// A point particle emitter: emits particles at a rate from its position, moves them under gravity,
// fades their size and colour from start to end over their life, and draws each as a textured
// point (screen-aligned, additive if asked). Randomness comes from arc4random, so a seeded run
// replays the same way.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <memory>
#include <vector>
#include "engine/Node.h"
#include "graphics/UIColor.h"
#include "graphics/UIImage.h"

// Free: a particle moves on from where it was born. Grouped: particles follow the emitter.
enum class ParticlePositionType { Free, Grouped };

struct Particle {
  CGPoint pos;        // offset from the birth point
  CGPoint startPos;   // the emitter's position in its parent at the particle's birth
  CGPoint dir;        // velocity, points per second
  UIColor color;
  UIColor deltaColor;  // per second
  float size = 0;
  float deltaSize = 0;  // per second
  float life = 0;       // seconds left; the next step drops a particle whose life is not above 0
};

class PointParticleSystem : public Node {
 public:
  static constexpr double kDurationInfinity = -1;

  explicit PointParticleSystem(int totalParticles);

  // Settings, read as each particle is born. Each "Var" spreads its value by up to plus or minus itself.
  double duration = kDurationInfinity;  // seconds of emission from the start
  float angle = 0, angleVar = 0;        // degrees, counter-clockwise from the x axis (y up)
  float life = 0, lifeVar = 0;          // seconds
  float speed = 0, speedVar = 0;        // points per second
  CGPoint gravity{0, 0};                // points per second squared
  CGPoint posVar{0, 0};                 // spread of the birth point around the emitter's position
  float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;  // points
  UIColor startColor, startColorVar, endColor, endColorVar;
  float emissionRate = 0;  // particles per second
  bool blendAdditive = false;
  std::shared_ptr<UIImage> texture;
  ParticlePositionType positionType = ParticlePositionType::Free;

  int totalParticles() const { return totalParticles_; }
  // The live particles, indices 0 to particleCount() - 1; a step may reorder them.
  int particleCount() const { return static_cast<int>(particles_.size()); }
  Particle& particleAtIndex(int index) { return particles_.at(static_cast<std::size_t>(index)); }

  bool isActive() const { return active_; }
  // Ends the emission; the live particles run out their lives.
  void stopSystem() { active_ = false; }
  // One step of `dt` seconds: emission, then motion and ageing. Scheduled on every frame.
  void step(double dt);
  // How many points the last draw put on the picture (the rest lay outside it or were invisible).
  int drawnCount() const { return drawnCount_; }

 protected:
  void draw(Canvas& canvas, const CGAffineTransform& toView) override;
  std::optional<Drawing> drawing(const CGAffineTransform& toView, CGFloat scale) const override;

 private:
  // Calls shown(particle, top-left corner in the view, device pixels a side) for each particle that
  // shows on the view, drawn at `scale` device pixels a point.
  template <class Shown>
  void forEachShownPoint(const CGAffineTransform& toView, CGFloat scale, Shown&& shown) const;
  void addParticle();
  // The texture scaled to size x size pixels and tinted by `color`, kept for the next frames.
  const std::vector<std::uint32_t>& pointPixels(int size, const UIColor& color);

  int totalParticles_;
  std::vector<Particle> particles_;
  bool active_ = true;
  double elapsed_ = 0;
  double emitCounter_ = 0;
  int drawnCount_ = 0;
  std::uint64_t steps_ = 0;  // the steps that moved a particle: each changes the drawing
  std::shared_ptr<UIImage> pixelsFrom_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> pointPixels_;  // by size and colour
  std::vector<PixelPoint> points_;  // the last frame's, kept for its storage
};
