// A node for children that seldom change (a background, a bar around the game): they are drawn once
// into a kept picture at the frame's device pixels, and later frames copy that picture in, until one
// of them changes (moves, scales, shows another picture or opacity, hides) or the layer is shown
// elsewhere. The children's drawing must stay inside their content boxes, as sprites' does.
#pragma once
#include <cstdint>
#include "engine/Node.h"
#include "graphics/CachedPicture.h"

class StaticLayer : public Node {
 public:
  void visit(Canvas& canvas, const CGAffineTransform& parentToView) override;
  // One drawing: the layer's picture.
  void addDrawings(std::vector<Drawing>& drawings, const CGAffineTransform& parentToView,
                   CGFloat scale) const override;

 private:
  CachedPicture picture_;
  CGAffineTransform shownToView_;  // where the last frame showed the layer
  std::uint64_t moves_ = 0;        // counts the changes of shownToView_
};
