#include "ui/UISlider.h"
#include <algorithm>

UISlider::UISlider(const CGRect& frame) : UIControl(frame) {}

void UISlider::setValue(float value, bool) { value_ = std::clamp(value, minimumValue_, std::max(minimumValue_, maximumValue_)); }

void UISlider::setMinimumValue(float value) {
  minimumValue_ = value;
  setValue(value_);
}

void UISlider::setMaximumValue(float value) {
  maximumValue_ = value;
  setValue(value_);
}

void UISlider::setMinimumTrackImage(std::shared_ptr<UIImage> image, UIControlState state) {
  if (state == UIControlState::Normal) minimumTrack_ = std::move(image);
}

void UISlider::setMaximumTrackImage(std::shared_ptr<UIImage> image, UIControlState state) {
  if (state == UIControlState::Normal) maximumTrack_ = std::move(image);
}

void UISlider::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGRect b = bounds();
  const float range = maximumValue_ - minimumValue_;
  const float fraction = range > 0 ? (value_ - minimumValue_) / range : 0;
  // The thumb's centre travels between half a thumb from either end; the track sits in the middle.
  const CGFloat thumbX = b.minX() + kThumbSize / 2 + fraction * (b.size.width - kThumbSize);
  const auto drawTrack = [&](const std::shared_ptr<UIImage>& image, CGFloat from, CGFloat to) {
    if (!image || to <= from) return;
    const CGFloat height = image->size().height;
    canvas.drawImage(*image, CGRectMake(from, b.midY() - height / 2, to - from, height));
  };
  drawTrack(minimumTrack_, b.minX(), thumbX);
  drawTrack(maximumTrack_, thumbX, b.maxX());
  const CGRect thumb = CGRectMake(thumbX - kThumbSize / 2, b.midY() - kThumbSize / 2, kThumbSize, kThumbSize);
  canvas.fillEllipse(CGRectMake(thumb.minX(), thumb.minY() + 1, kThumbSize, kThumbSize), UIColor::colorWithWhite(0, 0.3f));
  canvas.fillEllipse(thumb, UIColor::colorWithWhite(0.97f, 1));
  canvas.fillEllipse(CGRectMake(thumb.minX() + 3, thumb.midY(), kThumbSize - 6, kThumbSize / 2 - 2),
                     UIColor::colorWithWhite(0.86f, 1));
  canvas.strokeEllipse(thumb, UIColor::colorWithWhite(0.55f, 1), 1);
}
