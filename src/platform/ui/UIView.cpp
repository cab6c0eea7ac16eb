#include "ui/UIView.h"
#include <algorithm>

UIView::UIView(const CGRect& frame) { setFrame(frame); }

UIView::~UIView() = default;

CGRect UIView::frame() const {
  const CGFloat w = bounds_.size.width, h = bounds_.size.height;
  if (transform_.isIdentity()) return CGRectMake(center_.x - w / 2, center_.y - h / 2, w, h);
  // The bounding box of the transformed bounds, as the phone reports it.
  const CGPoint corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}};
  CGFloat minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const auto& corner : corners) {
    const CGPoint p = CGPointApplyAffineTransform(corner, transform_);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return CGRectMake(center_.x + minX, center_.y + minY, maxX - minX, maxY - minY);
}

void UIView::setFrame(const CGRect& frame) {
  bounds_.size = frame.size;
  center_ = CGPointMake(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) { insertSubviewAtIndex(view, SIZE_MAX); }

void UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index) {
  if (!view || view.get() == this) return;
  auto keep = view;  // removing it from its old superview must not free it
  if (view->superview_.lock()) {
    auto old = view->superview_.lock();
    auto& siblings = old->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), view), siblings.end());
  }
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->superview_ = weak_from_this();
  view->didMoveToSuperview();
}

void UIView::insertSubviewBelowSubview(const std::shared_ptr<UIView>& view, const UIView* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
  std::size_t index = it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin());
  if (view->superview_.lock().get() == this) {
    auto mine = std::find(subviews_.begin(), subviews_.end(), view);
    if (mine != subviews_.end() && static_cast<std::size_t>(mine - subviews_.begin()) < index) --index;
  }
  insertSubviewAtIndex(view, index);
}

void UIView::removeFromSuperview() {
  auto parent = superview_.lock();
  if (!parent) return;
  auto keep = shared_from_this();
  auto& siblings = parent->subviews_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
  superview_.reset();
  didMoveToSuperview();
}

void UIView::bringSubviewToFront(const UIView* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  auto keep = *it;
  subviews_.erase(it);
  subviews_.push_back(keep);
}

void UIView::sendSubviewToBack(const UIView* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  auto keep = *it;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), keep);
}

bool UIView::isDescendantOfView(const UIView* view) const {
  for (const UIView* v = this; v; v = v->superview_.lock().get()) {
    if (v == view) return true;
  }
  return false;
}

UIWindow* UIView::window() const {
  auto parent = superview_.lock();
  return parent ? parent->window() : nullptr;
}

UIResponder* UIView::nextResponder() const {
  if (viewController_) return viewController_;
  return superview_.lock().get();
}

CGAffineTransform UIView::toSuperview() const {
  // bounds coordinates -> centred -> transformed -> superview coordinates
  CGAffineTransform t = CGAffineTransformMakeTranslation(-bounds_.origin.x - bounds_.size.width / 2,
                                                         -bounds_.origin.y - bounds_.size.height / 2);
  t = CGAffineTransformConcat(t, transform_);
  return CGAffineTransformConcat(t, CGAffineTransformMakeTranslation(center_.x, center_.y));
}

void UIView::render(Canvas& canvas) {
  if (hidden_ || alpha_ <= 0) return;
  canvas.save();
  canvas.concat(toSuperview());
  const bool grouped = alpha_ < 1;
  if (grouped) canvas.beginGroup();
  if (clipsToBounds_) canvas.clipToRect(bounds_);
  if (backgroundColor_ && backgroundColor_->alpha > 0) canvas.fillRect(bounds_, *backgroundColor_);
  drawRect(canvas, bounds_);
  // A copy: drawing never changes the tree, but a subview list must not move under the loop.
  const auto children = subviews_;
  for (const auto& child : children) child->render(canvas);
  if (grouped) canvas.endGroup(alpha_);
  canvas.restore();
}

std::shared_ptr<UIView> UIView::hitTest(CGPoint point) {
  if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01f || !pointInside(point)) return nullptr;
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    if (auto hit = (*it)->hitTest((*it)->convertPointFromSuperview(point))) return hit;
  }
  return shared_from_this();
}

bool UIView::pointInside(CGPoint point) const { return bounds_.contains(point); }

CGPoint UIView::convertPointToSuperview(CGPoint point) const {
  return CGPointApplyAffineTransform(point, toSuperview());
}

CGPoint UIView::convertPointFromSuperview(CGPoint point) const {
  return CGPointApplyAffineTransform(point, CGAffineTransformInvert(toSuperview()));
}

CGPoint UIView::convertPointToWindow(CGPoint point) const {
  for (const UIView* v = this; v; v = v->superview_.lock().get()) {
    if (!v->superview_.lock()) break;  // the root (the window) is the reference
    point = v->convertPointToSuperview(point);
  }
  return point;
}

CGPoint UIView::convertPointFromWindow(CGPoint point) const {
  std::vector<const UIView*> chain;
  for (const UIView* v = this; v && v->superview_.lock(); v = v->superview_.lock().get()) chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) point = (*it)->convertPointFromSuperview(point);
  return point;
}

CGPoint UIView::convertPointToView(CGPoint point, const UIView* view) const {
  const CGPoint inWindow = convertPointToWindow(point);
  return view ? view->convertPointFromWindow(inWindow) : inWindow;
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView* view) const {
  const CGPoint inWindow = view ? view->convertPointToWindow(point) : point;
  return convertPointFromWindow(inWindow);
}
