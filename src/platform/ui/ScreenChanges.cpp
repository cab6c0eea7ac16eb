/*
 * Works out which parts of the window to redraw by comparing one walk of the view tree with the
 * walk before. Each visible view adds the changes it reports itself, and a Drawing of its area and
 * looks. Drawing::changes then sets that list against last_, so each result depends on the
 * previous call.
 */
#include "ui/ScreenChanges.h"
#include <cmath>
#include "ui/UIApplication.h"
#include "ui/UIStatusBar.h"
#include "ui/UIWindow.h"

std::optional<std::vector<CGRect>> ScreenChanges::next(UIWindow& window, int scale) {
  std::vector<Drawing> drawings;
  std::vector<CGRect> changes;
  bool known = walk(window, CGAffineTransformIdentity, 1, std::nullopt, scale, drawings, changes);
  if (known && !window.isHidden() && !UIApplication::sharedApplication().isStatusBarHidden()) {
    known = walk(window.statusBar(), CGAffineTransformIdentity, 1, std::nullopt, scale, drawings, changes);
  }
  // The walk stopped part way, so its list is incomplete; the next call compares with an empty
  // one.
  if (!known) {
    last_.clear();
    return std::nullopt;
  }
  for (const CGRect& area : Drawing::changes(last_, drawings)) changes.push_back(area);
  last_ = std::move(drawings);
  return changes;
}

bool ScreenChanges::walk(UIView& view, const CGAffineTransform& superToWindow, float superAlpha,
                         const std::optional<CGRect>& clip, int scale, std::vector<Drawing>& drawings,
                         std::vector<CGRect>& changes) const {
  const float alpha = view.presentationAlpha();
  // Skips the whole subtree but still counts as known.
  if (view.isHidden() || alpha <= 0) return true;
  const CGAffineTransform toWindow = CGAffineTransformConcat(view.presentationToSuperview(), superToWindow);
  const CGRect bounds = view.presentationBounds();
  // Device pixels a point in the view, as the canvas reckons them.
  const CGFloat viewScale = scale * std::hypot(toWindow.c, toWindow.d);
  const auto own = view.drawingChanges(viewScale);
  if (!own) return false;
  // A device pixel more all round: a picture's fractional edge reaches into the next one.
  const CGFloat edge = viewScale > 0 ? 1 / viewScale : 0;
  // The margin is added in the view's own points, before the transform. At scale 2 in a view
  // enlarged three times, edge is 1/6 point, which becomes 1/2 window point: one device pixel.
  const auto inWindow = [&](const CGRect& r) {
    const CGRect area = CGRectApplyAffineTransform(CGRectInset(r, -edge, -edge), toWindow);
    return clip ? CGRectIntersection(area, *clip) : area;
  };
  for (const CGRect& change : *own) changes.push_back(inWindow(change));
  const auto extent = view.pictureRect(bounds);
  drawings.push_back(Drawing(view.weak_from_this(), inWindow(extent ? CGRectUnion(*extent, bounds) : bounds))
                         .add(toWindow)
                         .add(bounds)
                         .add(static_cast<double>(superAlpha * alpha))
                         .add(std::uint64_t{clip.has_value()})
                         .add(clip.value_or(CGRect{}))
                         .add(view.backgroundColor())
                         .add(view.displayGeneration()));
  drawings.back().settles = true;
  std::optional<CGRect> inner = clip;
  // Narrows the clip for the children only; the view's own area keeps the clip from above. For a
  // rotated view this is the bounding box, so it may cover more than the children show.
  if (view.clipsToBounds()) {
    const CGRect shown = CGRectApplyAffineTransform(bounds, toWindow);
    inner = clip ? CGRectIntersection(shown, *clip) : shown;
  }
  for (const auto& child : view.subviews()) {
    if (!walk(*child, toWindow, superAlpha * alpha, inner, scale, drawings, changes)) return false;
  }
  return true;
}
