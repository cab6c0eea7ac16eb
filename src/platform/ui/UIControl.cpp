#include "ui/UIControl.h"

UIControl::UIControl(const CGRect& frame) : UIView(frame) {}

void UIControl::addTarget(Action action, UIControlEvents event) { actions_.emplace_back(event, std::move(action)); }

void UIControl::sendActionsForControlEvents(UIControlEvents event) {
  // A copy, and the control kept alive: an action may add targets or remove the control.
  auto keep = weak_from_this().lock();
  const auto actions = actions_;
  for (const auto& [registered, action] : actions) {
    if (registered == event && action) action();
  }
}

void UIControl::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled) tracking_ = false, highlighted_ = false;
  setNeedsDisplay();
  stateDidChange();
}

void UIControl::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  setNeedsDisplay();
  stateDidChange();
}

bool UIControl::isTouchInside(const std::set<UITouch*>& touches) const {
  if (touches.empty()) return false;
  const CGPoint p = (*touches.begin())->locationInView(this);
  const CGRect b = bounds();
  const CGRect slop = CGRectMake(b.origin.x - kTrackingSlop, b.origin.y - kTrackingSlop,
                                 b.size.width + 2 * kTrackingSlop, b.size.height + 2 * kTrackingSlop);
  return slop.contains(p);
}

void UIControl::touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) {
  if (!enabled_) return;
  tracking_ = true;
  setHighlighted(true);
  sendActionsForControlEvents(UIControlEvents::TouchDown);
}

void UIControl::touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) {
  if (tracking_) setHighlighted(isTouchInside(touches));
}

void UIControl::touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) {
  if (!tracking_) return;
  tracking_ = false;
  setHighlighted(false);
  if (isTouchInside(touches)) sendActionsForControlEvents(UIControlEvents::TouchUpInside);
}

void UIControl::touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event) {
  if (!tracking_) return;
  tracking_ = false;
  setHighlighted(false);
}
