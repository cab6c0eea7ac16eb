// A run of a view's subviews, next to each other in its list, that overlap and keep pictures of
// their own (ten faded copies of one photo), and with them the view's own content when it keeps a
// picture and the run is its first subviews (a menu's buttons over its background): while none of
// them changes, moves or fades, they are blended once into one picture, which later frames copy in,
// instead of blending each every frame.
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
  // Whether blending the run [first, last), under `base`'s own content when given, as one picture
  // covers fewer pixels than blending each of them.
  static bool worthKeeping(UIView* base, const std::shared_ptr<UIView>* first, const std::shared_ptr<UIView>* last);

  // Draws `base`'s own content, when given, and the run [first, last) of its subviews (else of the
  // superview's) in that view's bounds coordinates, as drawing the content and the views' render would.
  void render(Canvas& canvas, UIView* base, const std::shared_ptr<UIView>* first,
              const std::shared_ptr<UIView>* last);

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
  // Where `base` (if any) and the run draw, in the run's superview's coordinates; null when nowhere.
  // `each` is told the sum of their areas.
  static std::optional<CGRect> extent(UIView* base, const std::shared_ptr<UIView>* first,
                                      const std::shared_ptr<UIView>* last, CGFloat* each = nullptr);

  std::vector<Seen> seen_;
  std::uint64_t generation_ = 0;  // counts the changes of the run
  CachedPicture picture_;
};
