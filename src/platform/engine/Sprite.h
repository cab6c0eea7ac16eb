// An image in the scene, centred on its position, with an opacity and named frame animations.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/Animation.h"
#include "engine/Node.h"

class Sprite : public Node {
 public:
  // From the shared texture cache; a missing image gives an empty sprite.
  static std::shared_ptr<Sprite> spriteWithFile(const std::string& fileName);
  explicit Sprite(std::shared_ptr<UIImage> image);

  // 0 (transparent) to 255 (opaque).
  std::uint8_t opacity() const { return opacity_; }
  void setOpacity(std::uint8_t opacity);

  // Replaces an animation of the same name.
  void addAnimation(std::shared_ptr<Animation> animation);
  // Shows frame `index` of the named animation; an unknown name or index changes nothing.
  void setDisplayFrame(const std::string& animationName, int index);
  const std::shared_ptr<UIImage>& displayedImage() const { return image_; }

 protected:
  void draw(Canvas& canvas, const CGAffineTransform& toView) override;
  std::optional<Drawing> drawing(const CGAffineTransform& toView, CGFloat scale) const override;

 private:
  // Where the image goes in the view: as the transform puts it, as drawn, and how it is turned.
  struct Place {
    CGRect exact, shown;
    CGAffineTransform turn;
  };
  // None when nothing shows.
  std::optional<Place> place(const CGAffineTransform& toView, CGFloat scale) const;
  void setImage(std::shared_ptr<UIImage> image);
  // The image under the quarter turn or mirror `turn`, kept for the next frames: the last few, so that
  // an animation's frames are turned once each.
  const UIImage& turnedImage(const CGAffineTransform& turn);

  std::shared_ptr<UIImage> image_;
  std::uint8_t opacity_ = 255;
  std::map<std::string, std::shared_ptr<Animation>> animations_;
  struct Turned {
    std::shared_ptr<UIImage> from;
    CGAffineTransform by;
    std::shared_ptr<UIImage> image;
  };
  static constexpr std::size_t kTurnedKept = 16;
  std::vector<Turned> turned_;  // the oldest first
  CGRect lastDrawn_;  // where the last frame drew it, in the view, before it was put on whole pixels
};
