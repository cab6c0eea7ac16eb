#include "ui/UIScrollView.h"
#include <algorithm>
#include <cmath>
#include "foundation/NSTimer.h"
#include "foundation/SharedAs.h"

namespace {
constexpr CGFloat kDragSlop = 10;         // a finger that moved less than this is still tapping
constexpr double kFrameInterval = 1.0 / 60;
constexpr double kStopSpeed = 10;         // points per second
constexpr double kBounceStiffness = 150;  // the spring that pulls an overshoot back (critically damped)
constexpr CGFloat kWheelStep = 40;        // how far a notch of the wheel moves the content
}  // namespace

UIScrollView::UIScrollView(const CGRect& frame) : UIView(frame), tracker_(kDragSlop) { setClipsToBounds(true); }

UIScrollView::~UIScrollView() { stopDeceleration(); }

CGSize UIScrollView::contentSize() {
  layoutContentIfNeeded();
  return contentSize_;
}

void UIScrollView::setContentSize(CGSize size) {
  if (size == contentSize_) return;
  contentSize_ = size;
  setOffsetY(std::clamp(contentOffset().y, CGFloat(0), maxOffset()));
}

void UIScrollView::setFrame(const CGRect& frame) {
  UIView::setFrame(frame);
  setOffsetY(std::clamp(contentOffset().y, CGFloat(0), maxOffset()));
}

void UIScrollView::render(Canvas& canvas) {
  layoutContentIfNeeded();
  UIView::render(canvas);
}

CGFloat UIScrollView::maxOffset() const { return std::max<CGFloat>(0, contentSize_.height - bounds().size.height); }

void UIScrollView::setContentOffset(CGPoint offset) {
  layoutContentIfNeeded();
  stopDeceleration();
  setOffsetY(std::clamp(offset.y, CGFloat(0), maxOffset()));
}

void UIScrollView::setOffsetY(CGFloat y) {
  const CGRect b = bounds();
  if (b.origin.y == y) return;
  setBounds(CGRectMake(b.origin.x, y, b.size.width, b.size.height));
  didScroll();
}

bool UIScrollView::scrollWheel(CGPoint windowPoint, int notches) {
  if (!scrollEnabled_) return UIView::scrollWheel(windowPoint, notches);
  layoutContentIfNeeded();
  const CGFloat before = contentOffset().y;
  setContentOffset(CGPointMake(contentOffset().x, before + kWheelStep * static_cast<CGFloat>(notches)));
  return contentOffset().y != before;
}

void UIScrollView::touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) {
  if (touches.empty()) return;
  const UITouch& touch = **touches.begin();
  layoutContentIfNeeded();
  const CGFloat y = contentOffset().y;
  caught_ = isDecelerating() || y < 0 || y > maxOffset();
  stopDeceleration();
  touching_ = true;
  tracker_.begin(touch);
  offsetAtTouch_ = y;
  touchDown_ = touch.locationInView(this);
}

void UIScrollView::touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) {
  if (!touching_ || touches.empty() || !scrollEnabled_) return;
  tracker_.move(**touches.begin());
  if (!tracker_.isDragging()) return;
  CGFloat offset = offsetAtTouch_ - tracker_.dragTravel();
  // Past an end the content follows only half as far: the rubber band.
  if (offset < 0) offset /= 2;
  if (offset > maxOffset()) offset = maxOffset() + (offset - maxOffset()) / 2;
  setOffsetY(offset);
}

void UIScrollView::touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) {
  if (!touching_ || touches.empty()) return;
  touchesMoved(touches, event);
  touching_ = false;
  const UITouch& touch = **touches.begin();
  if (tracker_.isDragging()) return startDeceleration(-tracker_.velocity(touch.timestamp));
  // A catch that left the content past an end lets it back inside.
  if (caught_) return startDeceleration(0);
  didTap(touchDown_, touch.locationInView(this));
}

void UIScrollView::touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event) {
  const bool dragged = isDragging();
  touching_ = false;
  if (dragged) startDeceleration(0);
}

void UIScrollView::startDeceleration(double velocity) {
  stopDeceleration();
  velocity_ = velocity;
  const CGFloat y = contentOffset().y;
  if (std::fabs(velocity_) < kStopSpeed && y >= 0 && y <= maxOffset()) return;
  decelerationTimer_ = NSTimer::scheduledTimerKeptBy(sharedAs<UIScrollView>(this), kFrameInterval, true,
                                                     &UIScrollView::decelerationStep);
}

void UIScrollView::decelerationStep() {
  const double dt = kFrameInterval;
  const double y = contentOffset().y;
  const double edge = std::clamp<double>(y, 0, maxOffset());
  double next;
  if (y == edge) {
    velocity_ *= std::pow(kDecelerationRate, dt * 1000);
    next = y + velocity_ * dt;
  } else {
    // Past an end: a critically damped spring pulls the content back to it.
    const double damping = 2 * std::sqrt(kBounceStiffness);
    velocity_ += (-kBounceStiffness * (y - edge) - damping * velocity_) * dt;
    next = y + velocity_ * dt;
    // Reaching the end from outside, it stops there rather than overshooting inwards.
    const bool crossed = (y < edge) != (next < edge);
    if (crossed || (std::fabs(next - edge) < 0.5 && std::fabs(velocity_) < 50)) {
      next = edge;
      velocity_ = 0;
    }
  }
  setOffsetY(static_cast<CGFloat>(next));
  const double settled = std::clamp<double>(next, 0, maxOffset());
  if (next == settled && std::fabs(velocity_) < kStopSpeed) stopDeceleration();
}

void UIScrollView::stopDeceleration() {
  if (decelerationTimer_) decelerationTimer_->invalidate();
  decelerationTimer_ = nullptr;
  velocity_ = 0;
}
