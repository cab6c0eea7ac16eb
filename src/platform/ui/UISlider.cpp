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

void UISlider::setThumbImage(std::shared_ptr<UIImage> image, UIControlState state) {
  if (state == UIControlState::Normal) thumb_ = std::move(image);
}

CGSize UISlider::thumbSize() const { return thumb_ ? thumb_->size() : CGSize{kThumbSize, kThumbSize}; }

// The thumb's centre travels between half a thumb from either end; the track sits in the middle.
CGRect UISlider::thumbRect() const {
  const CGRect b = bounds();
  const CGSize size = thumbSize();
  const float range = maximumValue_ - minimumValue_;
  const float fraction = range > 0 ? (value_ - minimumValue_) / range : 0;
  const CGFloat x = b.minX() + size.width / 2 + fraction * (b.size.width - size.width);
  return CGRectMake(x - size.width / 2, b.midY() - size.height / 2, size.width, size.height);
}

void UISlider::touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) {
  UIControl::touchesBegan(touches, event);
  const CGPoint p = (*touches.begin())->locationInView(this);
  const CGRect thumb = thumbRect();
  // A finger near the thumb takes it, as on the phone, where the thumb is easy to miss.
  dragging_ = isEnabled() && CGRectInset(thumb, -10, -10).contains(p);
  moved_ = false;
  grabOffset_ = p.x - thumb.midX();
}

void UISlider::touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) {
  UIControl::touchesMoved(touches, event);
  if (!dragging_) return;
  follow(touches);
  if (continuous_) sendActionsForControlEvents(UIControlEvents::ValueChanged);
}

void UISlider::touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) {
  if (dragging_) {
    follow(touches);
    if (moved_ && !continuous_) sendActionsForControlEvents(UIControlEvents::ValueChanged);
  }
  dragging_ = false;
  UIControl::touchesEnded(touches, event);
}

void UISlider::touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event) {
  dragging_ = false;
  UIControl::touchesCancelled(touches, event);
}

void UISlider::follow(const std::set<UITouch*>& touches) {
  const CGRect b = bounds();
  const CGFloat travel = b.size.width - thumbSize().width;
  if (travel <= 0) return;
  const CGFloat centre = (*touches.begin())->locationInView(this).x - grabOffset_;
  const float fraction = static_cast<float>((centre - b.minX() - thumbSize().width / 2) / travel);
  const float before = value_;
  setValue(minimumValue_ + std::clamp(fraction, 0.0f, 1.0f) * (maximumValue_ - minimumValue_));
  moved_ = moved_ || value_ != before;
}

void UISlider::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGRect b = bounds();
  const CGRect thumb = thumbRect();
  const CGFloat thumbX = thumb.midX();
  const auto drawTrack = [&](const std::shared_ptr<UIImage>& image, CGFloat from, CGFloat to) {
    if (!image || to <= from) return;
    const CGFloat height = image->size().height;
    canvas.drawImage(*image, CGRectMake(from, b.midY() - height / 2, to - from, height));
  };
  drawTrack(minimumTrack_, b.minX(), thumbX);
  drawTrack(maximumTrack_, thumbX, b.maxX());
  if (thumb_) return canvas.drawImage(*thumb_, thumb);
  canvas.fillEllipse(CGRectMake(thumb.minX(), thumb.minY() + 1, kThumbSize, kThumbSize), UIColor::colorWithWhite(0, 0.3f));
  canvas.fillEllipse(thumb, UIColor::colorWithWhite(0.97f, 1));
  canvas.fillEllipse(CGRectMake(thumb.minX() + 3, thumb.midY(), kThumbSize - 6, kThumbSize / 2 - 2),
                     UIColor::colorWithWhite(0.86f, 1));
  canvas.strokeEllipse(thumb, UIColor::colorWithWhite(0.55f, 1), 1);
}
