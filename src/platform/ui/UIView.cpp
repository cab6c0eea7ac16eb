#include "ui/UIView.h"
#include <algorithm>
#include <typeinfo>
#include "graphics/CachedPicture.h"
#include "ui/StillSubviews.h"
#include "graphics/FrameBuffer.h"
#include "ui/UIViewController.h"

namespace {

AnimatedValue pack(const CGRect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
AnimatedValue pack(const CGAffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }

// The new origin and length on one axis after the superview's length changed by `delta`: the
// flexible parts (leading margin, length, trailing margin) share it in proportion to their extents.
void resizeAxis(CGFloat& origin, CGFloat& length, CGFloat oldSuper, CGFloat delta, bool flexLead, bool flexLength,
                bool flexTrail) {
  const CGFloat parts[3] = {origin, length, oldSuper - origin - length};
  const bool flexible[3] = {flexLead, flexLength, flexTrail};
  CGFloat total = 0;
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    if (flexible[i]) total += std::max<CGFloat>(parts[i], 0), ++count;
  }
  if (count == 0) return;
  auto share = [&](int i) {
    if (!flexible[i]) return CGFloat(0);
    return total > 0 ? delta * std::max<CGFloat>(parts[i], 0) / total : delta / count;
  };
  origin += share(0);
  length = std::max<CGFloat>(0, length + share(1));
}

}  // namespace

// Set directly: a view made inside an animation block starts where it is, it does not grow into place.
UIView::UIView(const CGRect& frame)
    : center_(CGPointMake(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2)),
      bounds_(CGRectMake(0, 0, frame.size.width, frame.size.height)) {}

UIView::~UIView() {
  ViewAnimator::shared().removeAnimations(*this);
  for (const auto& child : subviews_) {
    if (child->superview_ == this) child->superview_ = nullptr;
  }
}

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
  CGRect bounds = bounds_;
  bounds.size = frame.size;
  setBounds(bounds);
  setCenter(CGPointMake(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2));
}

void UIView::setBounds(const CGRect& bounds) {
  const CGSize oldSize = bounds_.size;
  animateChange(AnimatedProperty::Bounds, pack(bounds));
  if (bounds == bounds_) return;
  bounds_ = bounds;
  setNeedsDisplay();
  boundsDidChange();
  if (autoresizesSubviews_ && !(oldSize == bounds.size)) resizeSubviews(oldSize);
}

void UIView::setCenter(CGPoint center) {
  animateChange(AnimatedProperty::Center, {center.x, center.y});
  center_ = center;
}

void UIView::setTransform(const CGAffineTransform& t) {
  animateChange(AnimatedProperty::Transform, pack(t));
  transform_ = t;
}

void UIView::setAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  animateChange(AnimatedProperty::Alpha, {alpha});
  alpha_ = alpha;
}

void UIView::animateChange(AnimatedProperty property, const AnimatedValue& to) {
  auto& animator = ViewAnimator::shared();
  if (animator.isCollecting()) animator.record(*this, property, presentationValue(property), to);
}

AnimatedValue UIView::presentationValue(AnimatedProperty property) const {
  AnimatedValue value{};
  if (animationCount_ > 0 && ViewAnimator::shared().presentation(*this, property, value)) return value;
  switch (property) {
    case AnimatedProperty::Alpha:
      return {alpha_};
    case AnimatedProperty::Center:
      return {center_.x, center_.y};
    case AnimatedProperty::Bounds:
      return pack(bounds_);
    case AnimatedProperty::Transform:
      return pack(transform_);
  }
  return value;
}

void UIView::beginAnimations(const std::string& animationID) { ViewAnimator::shared().begin(animationID); }
void UIView::setAnimationDuration(double seconds) { ViewAnimator::shared().setDuration(seconds); }
void UIView::setAnimationDelay(double seconds) { ViewAnimator::shared().setDelay(seconds); }
void UIView::setAnimationCurve(UIViewAnimationCurve curve) { ViewAnimator::shared().setCurve(curve); }
void UIView::setAnimationBeginsFromCurrentState(bool fromCurrentState) {
  ViewAnimator::shared().setBeginsFromCurrentState(fromCurrentState);
}
void UIView::commitAnimations() { ViewAnimator::shared().commit(); }
bool UIView::hasRunningAnimations() { return ViewAnimator::shared().hasRunningAnimations(); }

void UIView::setAnimationDelegate(AnimationDidStop didStop) {
  auto& animator = ViewAnimator::shared();
  if (!didStop) return animator.setCompletion(nullptr);
  animator.setCompletion([didStop = std::move(didStop), id = animator.animationID()](bool finished) {
    didStop(id, finished);
  });
}

void UIView::animateWithDuration(double duration, const std::function<void()>& animations,
                                 std::function<void(bool finished)> completion) {
  auto& animator = ViewAnimator::shared();
  animator.begin({});
  animator.setDuration(duration);
  animator.setCompletion(std::move(completion));
  if (animations) animations();
  animator.commit();
}

void UIView::resizeSubviews(CGSize oldSize) {
  const auto children = subviews_;
  for (const auto& child : children) child->autoresize(oldSize, bounds_.size);
}

void UIView::autoresize(CGSize oldSuperSize, CGSize newSuperSize) {
  if (autoresizingMask_ == UIViewAutoresizingNone) return;
  CGRect f = frame();
  const unsigned m = autoresizingMask_;
  resizeAxis(f.origin.x, f.size.width, oldSuperSize.width, newSuperSize.width - oldSuperSize.width,
             m & UIViewAutoresizingFlexibleLeftMargin, m & UIViewAutoresizingFlexibleWidth,
             m & UIViewAutoresizingFlexibleRightMargin);
  resizeAxis(f.origin.y, f.size.height, oldSuperSize.height, newSuperSize.height - oldSuperSize.height,
             m & UIViewAutoresizingFlexibleTopMargin, m & UIViewAutoresizingFlexibleHeight,
             m & UIViewAutoresizingFlexibleBottomMargin);
  setFrame(f);
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) { insertSubviewAtIndex(view, SIZE_MAX); }

void UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index) {
  if (!view || view.get() == this) return;
  auto keep = view;  // removing it from its old superview must not free it
  UIWindow* const oldWindow = view->window();
  UIWindow* const newWindow = window();
  if (oldWindow != newWindow) view->notifyWindowMove(newWindow, false);
  if (UIView* old = view->superview_) {
    auto& siblings = old->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), view), siblings.end());
  }
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->superview_ = this;
  if (oldWindow != newWindow) view->notifyWindowMove(newWindow, true);
  view->didMoveToSuperview();
}

void UIView::insertSubviewBelowSubview(const std::shared_ptr<UIView>& view, const UIView* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
  std::size_t index = it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin());
  if (view->superview_ == this) {
    auto mine = std::find(subviews_.begin(), subviews_.end(), view);
    if (mine != subviews_.end() && static_cast<std::size_t>(mine - subviews_.begin()) < index) --index;
  }
  insertSubviewAtIndex(view, index);
}

void UIView::removeFromSuperview() {
  UIView* parent = superview_;
  if (!parent) return;
  auto keep = shared_from_this();
  const bool inWindow = window() != nullptr;
  if (inWindow) notifyWindowMove(nullptr, false);
  auto& siblings = parent->subviews_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
  superview_ = nullptr;
  if (inWindow) notifyWindowMove(nullptr, true);
  didMoveToSuperview();
}

void UIView::notifyWindowMove(UIWindow* window, bool done) {
  if (viewController_) {
    if (done) {
      viewController_->viewDidMoveToWindow(window);
    } else {
      viewController_->viewWillMoveToWindow(window);
    }
  }
  if (done) didMoveToWindow();
  const auto children = subviews_;
  for (const auto& child : children) child->notifyWindowMove(window, done);
}

std::shared_ptr<UIView> UIView::viewWithTag(int tag) {
  if (tag_ == tag) return shared_from_this();
  for (const auto& child : subviews_) {
    if (auto found = child->viewWithTag(tag)) return found;
  }
  return nullptr;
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
  for (const UIView* v = this; v; v = v->superview_) {
    if (v == view) return true;
  }
  return false;
}

UIWindow* UIView::window() const {
  return superview_ ? superview_->window() : nullptr;
}

UIResponder* UIView::nextResponder() const {
  if (viewController_) return viewController_;
  return superview_;
}

namespace {
// bounds coordinates -> centred -> transformed -> superview coordinates
CGAffineTransform boundsToSuperview(CGPoint center, const CGRect& bounds, const CGAffineTransform& transform) {
  CGAffineTransform t = CGAffineTransformMakeTranslation(-bounds.origin.x - bounds.size.width / 2,
                                                         -bounds.origin.y - bounds.size.height / 2);
  t = CGAffineTransformConcat(t, transform);
  return CGAffineTransformConcat(t, CGAffineTransformMakeTranslation(center.x, center.y));
}
}  // namespace

CGAffineTransform UIView::toSuperview() const { return boundsToSuperview(center_, bounds_, transform_); }

CGAffineTransform UIView::presentationToSuperview() const {
  return boundsToSuperview(presentationCenter(), presentationBounds(), presentationTransform());
}

std::optional<CGRect> UIView::ownContentExtent() const {
  const CGRect bounds = presentationBounds();
  if (auto picture = pictureRect(bounds)) return picture;
  // A plain view draws nothing but its background colour.
  if (typeid(*this) != typeid(UIView)) return std::nullopt;
  return backgroundColor_ && backgroundColor_->alpha > 0 ? bounds : CGRect{};
}

std::optional<CGRect> UIView::contentReach() const { return ownContentExtent(); }

std::optional<std::vector<CGRect>> UIView::drawingChanges(CGFloat) {
  if (ownContentExtent()) return std::vector<CGRect>{};
  return std::nullopt;
}

void UIView::composeInto(FrameBuffer& frame, const std::vector<CGRect>* within) {
  const auto draw = [this](Canvas& canvas) { render(canvas); };
  if (within) return frame.composeWithin(*within, draw);
  frame.compose(draw);
}

void UIView::render(Canvas& canvas) {
  const float alpha = presentationAlpha();
  if (hidden_ || alpha <= 0) return;
  const CGRect bounds = presentationBounds();
  canvas.save();
  canvas.concat(presentationToSuperview());
  // Without subviews the view's own content fades alone; with them, all of it fades together.
  const bool grouped = alpha < 1 && !subviews_.empty();
  if (grouped) canvas.beginGroup();
  if (clipsToBounds_) canvas.clipToRect(bounds);
  renderContentAndSubviews(canvas, bounds, grouped ? 1 : alpha);
  if (grouped) canvas.endGroup(alpha);
  canvas.restore();
}

std::optional<CGRect> UIView::opaqueRect() const {
  if (backgroundColor_ && backgroundColor_->alpha >= 1) return presentationBounds();
  return std::nullopt;
}

std::vector<CGRect> UIView::opaqueCover() const {
  if (hidden_ || presentationAlpha() < 1) return {};
  const auto own = opaqueRect();
  // Subviews that render is still to lay out may not be where they will be drawn.
  const bool laidOut = !subviews_.empty() && subviewsLaidOut();
  if (!own && !laidOut) return {};
  const CGAffineTransform t = presentationToSuperview();
  if (t.b != 0 || t.c != 0 || !(t.a > 0) || !(t.d > 0)) return {};
  const CGRect bounds = presentationBounds();
  std::vector<CGRect> parts;
  if (own) parts.push_back(*own);
  if (laidOut && !(own && *own == bounds)) {
    for (const auto& child : subviews_) {
      for (CGRect part : child->opaqueCover()) {
        if (clipsToBounds_) part = CGRectIntersection(part, bounds);
        if (part.size.width > 0 && part.size.height > 0) parts.push_back(part);
      }
    }
  }
  for (CGRect& part : parts) part = CGRectApplyAffineTransform(part, t);
  return parts;
}

void UIView::renderContentAndSubviews(Canvas& canvas, const CGRect& bounds, float alpha) {
  // A copy: drawing never changes the tree, but a subview list must not move under the loop.
  const auto children = subviews_;
  const auto* first = children.data();
  const auto* end = first + children.size();
  // What lies under the part an opaque subview paints is drawn around it: each such part is left out
  // of the content and the subviews under it, its clip taken off again when that subview's turn comes;
  // not where nothing drawn before it reaches (a table's rows over its clear content). Runs of still
  // subviews end at such a subview either way.
  struct Coverer {
    const std::shared_ptr<UIView>* child;
    std::vector<CGRect> parts;  // left out; none when nothing under them is drawn
  };
  std::vector<Coverer> coverers;
  for (const auto* child = first; child != end; ++child) {
    if (auto parts = (*child)->opaqueCover(); !parts.empty()) coverers.push_back({child, std::move(parts)});
  }
  // Where the content and the subviews before the next coverer draw, while known.
  const auto content = coverers.empty() ? std::nullopt : contentReach();
  bool known = content.has_value();
  std::optional<CGRect> drawn;
  if (known && content->size.width > 0 && content->size.height > 0) drawn = *content;
  const auto* next = first;
  for (Coverer& coverer : coverers) {
    for (; known && next != coverer.child; ++next) known = StillSubviews::addExtent(**next, CGAffineTransformIdentity, drawn);
    if (known && !(drawn && std::any_of(coverer.parts.begin(), coverer.parts.end(),
                                        [&](const CGRect& part) { return part.intersects(*drawn); }))) {
      coverer.parts.clear();
    }
  }
  std::reverse(coverers.begin(), coverers.end());  // the topmost first
  for (const Coverer& coverer : coverers) {
    if (coverer.parts.empty()) continue;
    canvas.save();
    canvas.clipOutRects(coverer.parts);
  }
  std::size_t runs = 0;
  const auto nextRun = [this, &runs]() -> StillSubviews& {
    if (stillRuns_.size() == runs) stillRuns_.push_back(std::make_unique<StillSubviews>());
    return *stillRuns_[runs++];
  };
  const auto runEnd = [](const std::shared_ptr<UIView>* child, const std::shared_ptr<UIView>* to) {
    while (child != to && StillSubviews::mayJoin(**child)) ++child;
    return child;
  };
  const auto drawSubviews = [&](const std::shared_ptr<UIView>* child, const std::shared_ptr<UIView>* to) {
    while (child != to) {
      const auto* last = runEnd(child, to);
      if (const auto extent = last - child >= 2 ? StillSubviews::worthKeeping(nullptr, child, last) : std::nullopt) {
        nextRun().render(canvas, *extent, nullptr, child, last);
        child = last;
        continue;
      }
      for (last = std::max(last, child + 1); child != last; ++child) (*child)->render(canvas);
    }
  };
  const auto* joined = runEnd(first, coverers.empty() ? end : coverers.back().child);
  const auto together =
      joined != first && pictureRect(bounds) ? StillSubviews::worthKeeping(this, first, joined) : std::nullopt;
  if (together) {
    picture_.reset();  // the run's picture holds the content
    nextRun().render(canvas, *together, this, first, joined);
  } else {
    joined = first;
    drawContent(canvas, bounds, alpha);
  }
  drawSubviews(joined, coverers.empty() ? end : coverers.back().child);
  while (!coverers.empty()) {
    const auto* from = coverers.back().child;
    if (!coverers.back().parts.empty()) canvas.restore();
    coverers.pop_back();
    drawSubviews(from, coverers.empty() ? end : coverers.back().child);
  }
  stillRuns_.resize(runs);
}

void UIView::drawContent(Canvas& canvas, const CGRect& bounds, float alpha) {
  const auto extent = pictureRect(bounds);
  if (!extent) return drawContentDirectly(canvas, bounds, alpha);
  if (!picture_) picture_ = std::make_unique<CachedPicture>();
  picture_->draw(canvas, bounds, *extent, displayGeneration(), alpha,
                 [&](Canvas& target, float fade) { drawContentDirectly(target, bounds, fade); });
}

void UIView::drawContentDirectly(Canvas& canvas, const CGRect& bounds, float alpha) {
  const bool background = backgroundColor_ && backgroundColor_->alpha > 0;
  if (alpha < 1 && !background && drawRectWithAlpha(canvas, bounds, alpha)) return;
  const bool grouped = alpha < 1;
  if (grouped) canvas.beginGroup();
  if (background) canvas.fillRect(bounds, *backgroundColor_);
  drawRect(canvas, bounds);
  if (grouped) canvas.endGroup(alpha);
}

// Hit tests use the model values, as on the phone: a view is touched where it is going.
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
  for (const UIView* v = this; v; v = v->superview_) {
    if (!v->superview_) break;  // the root (the window) is the reference
    point = v->convertPointToSuperview(point);
  }
  return point;
}

CGPoint UIView::convertPointFromWindow(CGPoint point) const {
  std::vector<const UIView*> chain;
  for (const UIView* v = this; v && v->superview_; v = v->superview_) chain.push_back(v);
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
