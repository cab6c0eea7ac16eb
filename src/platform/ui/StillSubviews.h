// A run of a view's subviews, next to each other in its list, that overlap and keep pictures of
// their own (ten faded copies of one photo): while none of them changes, moves or fades, they are
// blended once into one picture, which later frames copy in, instead of blending each every frame.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "graphics/CachedPicture.h"
#include "graphics/Geometry.h"

class Canvas;
class UIView;

class StillSubviews {
 public:
  // Whether `view` may be part of a run: it draws nothing but its own content, from a kept picture.
  static bool mayJoin(const UIView& view);
  // Whether blending the run [first, last) as one picture covers fewer pixels than blending each of them.
  static bool worthKeeping(const std::shared_ptr<UIView>* first, const std::shared_ptr<UIView>* last);

  // Draws the run [first, last) in the superview's bounds coordinates, as its views' render would.
  void render(Canvas& canvas, const std::shared_ptr<UIView>* first, const std::shared_ptr<UIView>* last);

 private:
  // What a view of the run showed at the last frame.
  struct Seen {
    const UIView* view;
    std::uint64_t generation;
    CGPoint center;
    CGRect bounds;
    CGAffineTransform transform;
    float alpha;
    bool hidden;
    bool operator==(const Seen&) const = default;
  };
  static Seen seen(const UIView& view);
  // Where the view draws, in its superview's coordinates; empty when it draws nothing.
  static CGRect extent(const UIView& view);

  std::vector<Seen> seen_;
  std::uint64_t generation_ = 0;  // counts the changes of the run
  CachedPicture picture_;
};
