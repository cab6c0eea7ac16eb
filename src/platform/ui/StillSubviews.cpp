#include "ui/StillSubviews.h"
#include "ui/UIView.h"

bool StillSubviews::mayJoin(const UIView& view) {
  return view.subviews().empty() && view.pictureRect(view.presentationBounds()).has_value();
}

CGRect StillSubviews::extent(const UIView& view) {
  if (view.isHidden() || view.presentationAlpha() <= 0) return {};
  const CGRect bounds = view.presentationBounds();
  return CGRectApplyAffineTransform(*view.pictureRect(bounds), view.presentationToSuperview());
}

std::optional<CGRect> StillSubviews::extent(UIView* base, const std::shared_ptr<UIView>* first,
                                            const std::shared_ptr<UIView>* last, CGFloat* each) {
  std::optional<CGRect> all;
  const auto add = [&](const CGRect& drawn) {
    if (drawn.size.width <= 0 || drawn.size.height <= 0) return;
    if (each) *each += drawn.size.width * drawn.size.height;
    all = all ? CGRectUnion(*all, drawn) : drawn;
  };
  if (base) add(*base->pictureRect(base->presentationBounds()));
  for (auto it = first; it != last; ++it) add(extent(**it));
  return all;
}

bool StillSubviews::worthKeeping(UIView* base, const std::shared_ptr<UIView>* first,
                                 const std::shared_ptr<UIView>* last) {
  CGFloat each = 0;
  const auto all = extent(base, first, last, &each);
  return all && each > all->size.width * all->size.height;
}

StillSubviews::Seen StillSubviews::seen(const UIView& view) {
  return {&view,
          view.displayGeneration(),
          view.presentationCenter(),
          view.presentationBounds(),
          view.presentationTransform(),
          view.presentationAlpha(),
          view.isHidden()};
}

void StillSubviews::render(Canvas& canvas, UIView* base, const std::shared_ptr<UIView>* first,
                           const std::shared_ptr<UIView>* last) {
  std::vector<Seen> now;
  // The base is drawn in its own bounds coordinates: only its content and bounds count.
  if (base) now.push_back({base, base->displayGeneration(), {}, base->presentationBounds(), {}, 1, false});
  for (auto it = first; it != last; ++it) now.push_back(seen(**it));
  const auto all = extent(base, first, last);
  if (!all) return;
  if (now != seen_) {
    seen_ = std::move(now);
    ++generation_;
  }
  picture_.draw(canvas, *all, *all, generation_, 1, [&](Canvas& target, float) {
    if (base) base->drawContentDirectly(target, base->presentationBounds(), 1);
    for (auto it = first; it != last; ++it) (*it)->render(target);
  });
}
