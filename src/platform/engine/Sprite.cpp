#include "engine/Sprite.h"
#include "engine/TextureCache.h"

std::shared_ptr<Sprite> Sprite::spriteWithFile(const std::string& fileName) {
  return std::make_shared<Sprite>(TextureCache::sharedTextureCache().addImage(fileName));
}

Sprite::Sprite(std::shared_ptr<UIImage> image) {
  anchorPoint_ = CGPointMake(0.5f, 0.5f);
  setImage(std::move(image));
}

void Sprite::setImage(std::shared_ptr<UIImage> image) {
  image_ = std::move(image);
  setContentSize(image_ ? image_->size() : CGSize{});
}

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

void Sprite::draw(Canvas& canvas, const CGAffineTransform& toView) {
  if (!image_ || opacity_ == 0) return;
  const CGSize size = contentSize();
  // Images are stored top row first; the node's coordinates have y up.
  const CGAffineTransform flip{1, 0, 0, -1, 0, size.height};
  canvas.save();
  canvas.concat(CGAffineTransformConcat(flip, toView));
  canvas.drawImage(*image_, CGRectMake(0, 0, size.width, size.height), opacity_ / 255.0f);
  canvas.restore();
}
