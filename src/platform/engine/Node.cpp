#include "engine/Node.h"
#include <algorithm>

Node::~Node() {
  for (auto& child : children_) child->parent_ = nullptr;
}

void Node::setPosition(CGPoint position) { setDrawn(position_, position); }

void Node::setScaleX(float scale) { setDrawn(scaleX_, scale); }

void Node::setScale(float scale) {
  if (scale == scaleX_ && scale == scaleY_) return;
  scaleX_ = scaleY_ = scale;
  drawingChanged();
}

void Node::setVisible(bool visible) { setDrawn(visible_, visible); }

void Node::setContentSize(CGSize size) { setDrawn(contentSize_, size); }

void Node::drawingChanged() {
  for (Node* node = this; node; node = node->parent_) ++node->drawRevision_;
}

void Node::addChild(std::shared_ptr<Node> child, int z) {
  if (!child || child.get() == this) return;
  if (child->parent_) child->parent_->removeChild(child.get(), false);
  child->zOrder_ = z;
  child->parent_ = this;
  // After every child of the same or a lower z: equal z keeps the order of adding.
  auto at = std::upper_bound(children_.begin(), children_.end(), z,
                             [](int value, const std::shared_ptr<Node>& n) { return value < n->zOrder_; });
  children_.insert(at, std::move(child));
  drawingChanged();
}

void Node::removeChild(const Node* child, bool cleanup) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& n) { return n.get() == child; });
  if (it == children_.end()) return;
  auto keep = *it;  // alive until it has left
  if (cleanup) keep->cleanup();
  keep->parent_ = nullptr;
  children_.erase(it);
  drawingChanged();
}

void Node::cleanup() {
  unscheduleAllSelectors();
  for (auto& child : children_) child->cleanup();
}

void Node::schedule(const std::string& name, Callback callback, double interval) {
  unschedule(name);
  scheduled_.push_back({name, std::move(callback), interval, 0});
}

void Node::unschedule(const std::string& name) {
  // Only cleared here: tick() may be walking the list.
  for (auto& call : scheduled_) {
    if (call.name == name) call.callback = nullptr;
  }
}

void Node::unscheduleAllSelectors() {
  for (auto& call : scheduled_) call.callback = nullptr;
}

bool Node::tick(double dt) {
  bool ran = false;
  for (std::size_t i = 0; i < scheduled_.size(); ++i) {
    if (!scheduled_[i].callback) continue;
    auto& call = scheduled_[i];
    call.elapsed += dt;
    // A little slack, so that six frames of 1/60 s make an interval of 0.1 s.
    if (call.interval > 0 && call.elapsed + 1e-9 < call.interval) continue;
    const double elapsed = call.elapsed;
    call.elapsed = 0;
    auto callback = call.callback;  // the callback may unschedule itself or add others
    callback(elapsed);
    ran = true;
  }
  std::erase_if(scheduled_, [](const ScheduledCall& call) { return !call.callback; });
  return ran;
}

CGAffineTransform Node::nodeToParentTransform() const {
  const CGAffineTransform anchor =
      CGAffineTransformMakeTranslation(-anchorPoint_.x * contentSize_.width, -anchorPoint_.y * contentSize_.height);
  return CGAffineTransformConcat(CGAffineTransformConcat(anchor, CGAffineTransformMakeScale(scaleX_, scaleY_)),
                                 CGAffineTransformMakeTranslation(position_.x, position_.y));
}

void Node::visit(Canvas& canvas, const CGAffineTransform& parentToView) {
  if (!visible_) return;
  const CGAffineTransform toView = transformToView(parentToView);
  const auto children = children_;  // drawing never changes the tree, but keep the loop safe
  auto it = children.begin();
  for (; it != children.end() && (*it)->zOrder_ < 0; ++it) (*it)->visit(canvas, toView);
  draw(canvas, toView);
  for (; it != children.end(); ++it) (*it)->visit(canvas, toView);
}

void Node::addDrawings(std::vector<Drawing>& drawings, const CGAffineTransform& parentToView,
                       CGFloat scale) const {
  if (!visible_) return;
  const CGAffineTransform toView = transformToView(parentToView);
  auto it = children_.begin();
  for (; it != children_.end() && (*it)->zOrder_ < 0; ++it) (*it)->addDrawings(drawings, toView, scale);
  if (auto own = drawing(toView, scale)) drawings.push_back(std::move(*own));
  for (; it != children_.end(); ++it) (*it)->addDrawings(drawings, toView, scale);
}

std::optional<CGRect> Node::boundsInView(const CGAffineTransform& parentToView) const {
  if (!visible_) return std::nullopt;
  const CGAffineTransform toView = transformToView(parentToView);
  std::optional<CGRect> bounds;
  const auto add = [&](const CGRect& r) { bounds = bounds ? CGRectUnion(*bounds, r) : r; };
  if (contentSize_.width > 0 && contentSize_.height > 0) {
    add(CGRectApplyAffineTransform(CGRectMake(0, 0, contentSize_.width, contentSize_.height), toView));
  }
  for (const auto& child : children_) {
    if (auto inner = child->boundsInView(toView)) add(*inner);
  }
  return bounds;
}

void Node::collectTree(std::vector<std::shared_ptr<Node>>& nodes) {
  nodes.push_back(shared_from_this());
  for (auto& child : children_) child->collectTree(nodes);
}
