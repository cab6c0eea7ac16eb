#include "engine/Sprite.h"
#include <algorithm>
#include <cmath>
#include "engine/TextureCache.h"
#include "engine/TextureVariants.h"

std::shared_ptr<Sprite> Sprite::spriteWithFile(const std::string& fileName) {
  return std::make_shared<Sprite>(TextureCache::sharedTextureCache().addImage(fileName));
}

Sprite::Sprite(std::shared_ptr<UIImage> image) {
  anchorPoint_ = CGPointMake(0.5f, 0.5f);
  setImage(std::move(image));
}

void Sprite::setImage(std::shared_ptr<UIImage> image) {
  if (image == image_) return;
  image_ = std::move(image);
  setContentSize(image_ ? image_->size() : CGSize{});
  drawingChanged();
}

void Sprite::setOpacity(std::uint8_t opacity) { setDrawn(opacity_, opacity); }

void Sprite::addAnimation(std::shared_ptr<Animation> animation) {
  if (animation) animations_[animation->name()] = std::move(animation);
}

void Sprite::setDisplayFrame(const std::string& animationName, int index) {
  auto it = animations_.find(animationName);
  if (it == animations_.end()) return;
  const auto& frames = it->second->frames();
  if (index < 0 || static_cast<std::size_t>(index) >= frames.size()) return;
  setImage(frames[static_cast<std::size_t>(index)]);
}

std::optional<Sprite::Place> Sprite::place(const CGAffineTransform& toView, CGFloat scale) const {
  if (!image_ || opacity_ == 0) return std::nullopt;
  const CGSize size = contentSize();
  // Images are stored top row first; the node's coordinates have y up.
  const CGAffineTransform m = CGAffineTransformConcat(CGAffineTransform{1, 0, 0, -1, 0, size.height}, toView);
  // Nodes only move and scale, so the image stays axis-aligned in the view, turned a quarter in
  // landscape (or mirrored by a negative scale). It is drawn as a copy already turned that way: far
  // cheaper for the canvas than a turned image.
  const auto sign = [](CGFloat v) { return static_cast<CGFloat>((v > 0) - (v < 0)); };
  const CGAffineTransform turn{sign(m.a), sign(m.b), sign(m.c), sign(m.d), 0, 0};
  const CGFloat w = std::abs(m.a) * size.width + std::abs(m.c) * size.height;
  const CGFloat h = std::abs(m.b) * size.width + std::abs(m.d) * size.height;
  const CGFloat x = m.tx + std::min<CGFloat>(0, m.a * size.width) + std::min<CGFloat>(0, m.c * size.height);
  const CGFloat y = m.ty + std::min<CGFloat>(0, m.b * size.width) + std::min<CGFloat>(0, m.d * size.height);
  if (w <= 0 || h <= 0) return std::nullopt;
  Place place{CGRectMake(x, y, w, h), CGRectMake(x, y, w, h), turn};
  // One that sits still is put on whole device pixels, so that its picture is copied in rather than
  // resampled every frame; one that moves keeps its fractional place and smooth motion.
  if (place.exact == lastDrawn_ && scale > 0) {
    place.shown.origin = CGPointMake(std::round(x * scale) / scale, std::round(y * scale) / scale);
  }
  return place;
}

void Sprite::draw(Canvas& canvas, const CGAffineTransform& toView) {
  const auto at = place(toView, canvas.deviceScale());
  if (!at) return;
  lastDrawn_ = at->exact;
  canvas.drawImage(turnedImage(at->turn), at->shown, opacity_ / 255.0f);
}

std::optional<Drawing> Sprite::drawing(const CGAffineTransform& toView, CGFloat scale) const {
  const auto at = place(toView, scale);
  if (!at) return std::nullopt;
  return Drawing(weak_from_this(), at->shown).add(toView).add(drawRevision());
}

const UIImage& Sprite::turnedImage(const CGAffineTransform& turn) {
  if (turn.isIdentity()) return *image_;
  const auto it = std::find_if(turned_.begin(), turned_.end(),
                               [&](const Turned& t) { return t.from == image_ && t.by == turn; });
  if (it != turned_.end()) return *it->image;
  if (turned_.size() == kTurnedKept) turned_.erase(turned_.begin());
  turned_.push_back({image_, turn, TextureVariants::turned(*image_, turn)});
  return *turned_.back().image;
}
