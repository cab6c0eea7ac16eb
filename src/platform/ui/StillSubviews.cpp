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

bool StillSubviews::worthKeeping(const std::shared_ptr<UIView>* first, const std::shared_ptr<UIView>* last) {
  std::optional<CGRect> all;
  CGFloat each = 0;
  for (auto it = first; it != last; ++it) {
    const CGRect drawn = extent(**it);
    if (drawn.size.width <= 0 || drawn.size.height <= 0) continue;
    each += drawn.size.width * drawn.size.height;
    all = all ? CGRectUnion(*all, drawn) : drawn;
  }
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

void StillSubviews::render(Canvas& canvas, const std::shared_ptr<UIView>* first, const std::shared_ptr<UIView>* last) {
  std::vector<Seen> now;
  std::optional<CGRect> all;
  for (auto it = first; it != last; ++it) {
    now.push_back(seen(**it));
    const CGRect drawn = extent(**it);
    if (drawn.size.width > 0 && drawn.size.height > 0) all = all ? CGRectUnion(*all, drawn) : drawn;
  }
  if (!all) return;
  if (now != seen_) {
    seen_ = std::move(now);
    ++generation_;
  }
  picture_.draw(canvas, *all, *all, generation_, 1, [&](Canvas& target, float) {
    for (auto it = first; it != last; ++it) (*it)->render(target);
  });
}
