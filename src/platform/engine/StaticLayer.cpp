#include "engine/StaticLayer.h"

void StaticLayer::visit(Canvas& canvas, const CGAffineTransform& parentToView) {
  if (!visible()) return;
  const auto bounds = boundsInView(parentToView);
  if (!bounds) return;
  const CGAffineTransform toView = transformToView(parentToView);
  const std::uint64_t key = shownKey(toView);
  if (toView != shownToView_) {
    shownToView_ = toView;
    ++moves_;
  }
  drawnKey_ = key;
  picture_.draw(canvas, *bounds, *bounds, key, 1, [&](Canvas& target, float) {
    // The children as Node::visit draws them; this node draws nothing of its own.
    const auto children = this->children();
    for (const auto& child : children) child->visit(target, toView);
  });
}

void StaticLayer::addDrawings(std::vector<Drawing>& drawings, const CGAffineTransform& parentToView,
                              CGFloat) const {
  if (!visible()) return;
  const auto bounds = boundsInView(parentToView);
  if (!bounds) return;
  const CGAffineTransform toView = transformToView(parentToView);
  const std::uint64_t key = shownKey(toView);
  // The first frame after a change draws the children directly, the next ones their picture, put on
  // whole device pixels: a change too.
  const bool fromPicture = key == drawnKey_;
  drawings.push_back(Drawing(weak_from_this(), *bounds).add(toView).add(key * 2 + fromPicture));
}
