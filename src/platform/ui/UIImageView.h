// Shows one picture scaled to the view's bounds, or cycles through a list of pictures.
#pragma once
#include <memory>
#include <vector>
#include "graphics/UIImage.h"
#include "ui/UIView.h"

class NSTimer;

class UIImageView : public UIView {
 public:
  explicit UIImageView(const CGRect& frame = {});
  // The frame takes the picture's size, at the origin.
  explicit UIImageView(std::shared_ptr<UIImage> image);
  ~UIImageView() override;
  const char* className() const override { return "UIImageView"; }
  std::string describedImage() const override;

  const std::shared_ptr<UIImage>& image() const { return image_; }
  void setImage(std::shared_ptr<UIImage> image) { change(image_, std::move(image)); }

  // Frame animation: the pictures shown in turn, each for animationDuration / count seconds
  // (1/30 s each when the duration is 0), animationRepeatCount times (0: until stopped); `image`
  // shows when stopped.
  const std::vector<std::shared_ptr<UIImage>>& animationImages() const { return animationImages_; }
  void setAnimationImages(std::vector<std::shared_ptr<UIImage>> images);
  double animationDuration() const { return animationDuration_; }
  void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
  int animationRepeatCount() const { return animationRepeatCount_; }
  void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return timer_ != nullptr; }

  // The picture on screen now: the current animation frame while animating, else `image`.
  std::shared_ptr<UIImage> displayedImage() const;

  void drawRect(Canvas& canvas, const CGRect& rect) override;
  bool drawRectWithAlpha(Canvas& canvas, const CGRect& rect, float alpha) override;
  // The picture fills the bounds (the model's while they animate); a new animation frame redraws it.
  std::optional<CGRect> pictureRect(const CGRect& bounds) const override { return CGRectUnion(bounds, this->bounds()); }
  // An opaque picture stretched over the bounds paints them all.
  std::optional<CGRect> opaqueRect() const override;

 private:
  std::shared_ptr<UIImage> image_;
  std::vector<std::shared_ptr<UIImage>> animationImages_;
  double animationDuration_ = 0;
  int animationRepeatCount_ = 0;
  int cyclesShown_ = 0;
  std::shared_ptr<NSTimer> timer_;
  std::size_t frame_ = 0;
};
