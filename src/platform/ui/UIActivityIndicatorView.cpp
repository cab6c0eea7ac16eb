#include "ui/UIActivityIndicatorView.h"
#include <cmath>
#include <nlohmann/json.hpp>
#include "foundation/NSTimer.h"

namespace {
CGFloat sideOf(UIActivityIndicatorViewStyle style) { return style == UIActivityIndicatorViewStyle::WhiteLarge ? 37 : 20; }
const char* nameOf(UIActivityIndicatorViewStyle style) {
  switch (style) {
    case UIActivityIndicatorViewStyle::WhiteLarge:
      return "whiteLarge";
    case UIActivityIndicatorViewStyle::White:
      return "white";
    case UIActivityIndicatorViewStyle::Gray:
      return "gray";
  }
  return "";
}
}  // namespace

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : UIActivityIndicatorView(CGRectMake(0, 0, sideOf(style), sideOf(style))) {
  style_ = style;
}

UIActivityIndicatorView::UIActivityIndicatorView(const CGRect& frame) : UIView(frame) {
  setUserInteractionEnabled(false);
  setHidden(true);
}

UIActivityIndicatorView::~UIActivityIndicatorView() {
  if (timer_) timer_->invalidate();
}

void UIActivityIndicatorView::describeProperties(nlohmann::json& node) const {
  node["style"] = nameOf(style_);
  node["animating"] = isAnimating();
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  if (!isAnimating()) setHidden(hides);
}

void UIActivityIndicatorView::startAnimating() {
  setHidden(false);
  if (timer_) return;
  std::weak_ptr<UIView> weak = weak_from_this();
  timer_ = NSTimer::scheduledTimerWithTimeInterval(kTickInterval, true, [weak](NSTimer& timer) {
    auto self = std::static_pointer_cast<UIActivityIndicatorView>(weak.lock());
    if (!self) return timer.invalidate();
    self->step_ = (self->step_ + 1) % kSpokes;
  });
}

void UIActivityIndicatorView::stopAnimating() {
  if (timer_) timer_->invalidate();
  timer_ = nullptr;
  if (hidesWhenStopped_) setHidden(true);
}

void UIActivityIndicatorView::drawRect(Canvas& canvas, const CGRect& rect) {
  // The style's spinner, centred in the view whatever the view's size.
  const CGRect b = bounds();
  const CGFloat side = sideOf(style_);
  const CGFloat cx = b.minX() + b.size.width / 2, cy = b.minY() + b.size.height / 2;
  const CGFloat outer = side / 2, inner = side * 0.25f, width = side * 0.095f;
  const float shade = style_ == UIActivityIndicatorViewStyle::Gray ? 0.45f : 1.0f;
  for (int i = 0; i < kSpokes; ++i) {
    // The brightest spoke leads, the ones behind it fade.
    const int behind = (step_ - i + kSpokes) % kSpokes;
    const float alpha = std::max(0.25f, 1.0f - static_cast<float>(behind) / 8);
    const double angle = 2 * M_PI * i / kSpokes - M_PI / 2;
    const CGFloat dx = static_cast<CGFloat>(std::cos(angle)), dy = static_cast<CGFloat>(std::sin(angle));
    canvas.strokeLine(CGPointMake(cx + dx * inner, cy + dy * inner), CGPointMake(cx + dx * (outer - width / 2), cy + dy * (outer - width / 2)),
                      UIColor::colorWithWhite(shade, alpha), width);
  }
}
