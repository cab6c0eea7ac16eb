// A run of a view's subviews, next to each other in its list, that overlap and keep pictures of
// their own (ten faded copies of one photo), and with them the view's own content when it keeps a
// picture and the run is its first subviews (a menu's buttons over its background, a table row's
// labels over its shape): while none of them changes, moves or fades, they are blended once into one
// picture, which later frames copy in, instead of blending each every frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include "graphics/CachedPicture.h"
#include "graphics/Geometry.h"

class Canvas;
class UIView;

class StillSubviews {
 public:
  // Whether `view` may be part of a run: it and its subviews draw nothing but their own content,
  // from kept pictures or, for a plain view, its background colour.
  static bool mayJoin(const UIView& view);
  // Where the run [first, last), under `base`'s own content when given, draws (in the run's
  // superview's coordinates) when blending it as one picture covers fewer pixels than blending each
  // of them; none otherwise.
  static std::optional<CGRect> worthKeeping(UIView* base, const std::shared_ptr<UIView>* first,
                                            const std::shared_ptr<UIView>* last);
  // Adds where `view` and its subviews draw, in the coordinates `toRun` takes its superview's to, to
  // the union `all`; false, leaving the union short, when a view that shows cannot tell (one that may
  // not join a run).
  static bool addExtent(const UIView& view, const CGAffineTransform& toRun, std::optional<CGRect>& all);

  // Draws `base`'s own content, when given, and the run [first, last) of its subviews (else of the
  // superview's) in that view's bounds coordinates, as drawing the content and the views' render would;
  // `extent` is where they draw, as worthKeeping tells.
  void render(Canvas& canvas, const CGRect& extent, UIView* base, const std::shared_ptr<UIView>* first,
              const std::shared_ptr<UIView>* last);

 private:
  // What a view of the run showed at the last frame; the run's views and their subviews, depth first.
  struct Seen {
    const UIView* view;
    std::uint64_t generation;
    CGPoint center;
    CGRect bounds;
    CGAffineTransform transform;
    float alpha;
    bool hidden;
    bool clips;
    std::size_t subviews;  // with the order, the shape of the tree
    bool operator==(const Seen&) const = default;
  };
  // Adds what `view` and its subviews show to `into`.
  static void see(const UIView& view, std::vector<Seen>& into);
  // Where `base` (if any) and the run draw, in the run's superview's coordinates; null when nowhere.
  // `each` is told the sum of the areas that the base's content and each view of the run with its
  // subviews take.
  static std::optional<CGRect> extent(UIView* base, const std::shared_ptr<UIView>* first,
                                      const std::shared_ptr<UIView>* last, CGFloat* each = nullptr);

  std::vector<Seen> seen_;
  std::uint64_t generation_ = 0;  // counts the changes of the run
  CachedPicture picture_;
};
