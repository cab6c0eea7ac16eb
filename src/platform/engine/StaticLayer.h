// A node for children that seldom change (a background, a bar around the game): they are drawn once
// into a picture at the frame's pixel scale, and later frames copy that picture in, until one of them
// changes (moves, scales, shows another picture or opacity, hides) or the layer is shown elsewhere.
// The children's drawing must stay inside their content boxes, as sprites' does.
#pragma once
#include <memory>
#include "engine/Node.h"
#include "graphics/UIImage.h"

class StaticLayer : public Node {
 public:
  void visit(Canvas& canvas, const CGAffineTransform& parentToView) override;

 private:
  void redraw(const CGAffineTransform& parentToView, const CGAffineTransform& toView, CGFloat scale);

  std::shared_ptr<UIImage> picture_;  // null while nothing shows
  CGRect pictureRect_;                // in the view's points, on whole pixels
  // What the picture was drawn for.
  std::uint64_t drawnRevision_ = 0;
  CGAffineTransform drawnToView_;
  CGFloat drawnScale_ = 0;
};
