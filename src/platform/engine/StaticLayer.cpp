#include "engine/StaticLayer.h"

void StaticLayer::visit(Canvas& canvas, const CGAffineTransform& parentToView) {
  if (!visible()) return;
  const auto bounds = boundsInView(parentToView);
  if (!bounds) return;
  const CGAffineTransform toView = CGAffineTransformConcat(nodeToParentTransform(), parentToView);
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
