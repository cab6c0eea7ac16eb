#include "engine/StaticLayer.h"
#include <cmath>
#include "graphics/OffscreenCanvas.h"

void StaticLayer::visit(Canvas& canvas, const CGAffineTransform& parentToView) {
  if (!visible()) return;
  const CGAffineTransform toView = CGAffineTransformConcat(nodeToParentTransform(), parentToView);
  const CGFloat scale = canvas.deviceScale();
  if (drawnScale_ != scale || drawnToView_ != toView || drawnRevision_ != drawRevision()) redraw(parentToView, toView, scale);
  if (picture_) canvas.drawImage(*picture_, pictureRect_);
}

void StaticLayer::redraw(const CGAffineTransform& parentToView, const CGAffineTransform& toView, CGFloat scale) {
  drawnScale_ = scale, drawnToView_ = toView, drawnRevision_ = drawRevision();
  picture_ = nullptr;
  const auto bounds = boundsInView(parentToView);
  if (!bounds || !(scale > 0)) return;
  // Out to whole pixels, so that the picture is copied in pixel for pixel.
  const CGFloat x0 = std::floor(bounds->minX() * scale), y0 = std::floor(bounds->minY() * scale);
  const CGFloat x1 = std::ceil(bounds->maxX() * scale), y1 = std::ceil(bounds->maxY() * scale);
  if (x1 <= x0 || y1 <= y0) return;
  pictureRect_ = CGRectMake(x0 / scale, y0 / scale, (x1 - x0) / scale, (y1 - y0) / scale);
  OffscreenCanvas offscreen(pictureRect_.size, scale);
  Canvas& canvas = offscreen.canvas();
  canvas.translate(-pictureRect_.minX(), -pictureRect_.minY());
  // The children as Node::visit draws them; this node draws nothing of its own.
  const auto children = this->children();
  for (const auto& child : children) child->visit(canvas, toView);
  picture_ = offscreen.image();
}
