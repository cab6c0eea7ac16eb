#include "engine/StaticLayer.h"

void StaticLayer::visit(Canvas& canvas, const CGAffineTransform& parentToView) {
  if (!visible()) return;
  const auto bounds = boundsInView(parentToView);
  if (!bounds) return;
  const CGAffineTransform toView = transformToView(parentToView);
  if (toView != shownToView_) {
    shownToView_ = toView;
    ++moves_;
  }
  // Both counts only grow, so their sum changes whenever either does.
  picture_.draw(canvas, *bounds, *bounds, drawRevision() + moves_, 1, [&](Canvas& target, float) {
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
  Drawing picture(weak_from_this(), *bounds);
  picture.add(transformToView(parentToView)).add(drawRevision());
  // The frame after a change shows the kept picture, where the children were drawn directly.
  picture.settles = true;
  drawings.push_back(std::move(picture));
}
