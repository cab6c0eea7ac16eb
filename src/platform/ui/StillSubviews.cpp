#include "ui/StillSubviews.h"
#include "ui/UIView.h"

namespace {
CGFloat area(const CGRect& r) { return r.size.width * r.size.height; }

// Adds `drawn` to the union `all` of what is drawn.
void add(const CGRect& drawn, std::optional<CGRect>& all) {
  if (drawn.size.width <= 0 || drawn.size.height <= 0) return;
  all = all ? CGRectUnion(*all, drawn) : drawn;
}
}  // namespace

bool StillSubviews::addExtent(const UIView& view, const CGAffineTransform& toRun, std::optional<CGRect>& all) {
  if (view.isHidden() || view.presentationAlpha() <= 0) return true;
  const auto own = view.ownContentExtent();
  if (!own) return false;
  const CGAffineTransform t = CGAffineTransformConcat(view.presentationToSuperview(), toRun);
  add(CGRectApplyAffineTransform(*own, t), all);
  for (const auto& child : view.subviews()) {
    if (!addExtent(*child, t, all)) return false;
  }
  return true;
}

bool StillSubviews::mayJoin(const UIView& view) {
  if (!view.ownContentExtent()) return false;
  for (const auto& child : view.subviews()) {
    if (!mayJoin(*child)) return false;
  }
  return true;
}

std::optional<CGRect> StillSubviews::extent(UIView* base, const std::shared_ptr<UIView>* first,
                                            const std::shared_ptr<UIView>* last, CGFloat* each) {
  std::optional<CGRect> all;
  CGFloat areas = 0;
  const auto join = [&](const std::optional<CGRect>& drawn) {
    if (!drawn) return;
    areas += area(*drawn);
    add(*drawn, all);
  };
  if (base) {
    std::optional<CGRect> content;
    add(*base->pictureRect(base->presentationBounds()), content);
    join(content);
  }
  for (auto it = first; it != last; ++it) {
    std::optional<CGRect> drawn;
    addExtent(**it, CGAffineTransformIdentity, drawn);
    join(drawn);
  }
  if (each) *each = areas;
  return all;
}

std::optional<CGRect> StillSubviews::worthKeeping(UIView* base, const std::shared_ptr<UIView>* first,
                                                  const std::shared_ptr<UIView>* last) {
  CGFloat each = 0;
  const auto all = extent(base, first, last, &each);
  if (all && each > area(*all)) return all;
  return std::nullopt;
}

void StillSubviews::see(const UIView& view, std::vector<Seen>& into) {
  into.push_back({&view, view.displayGeneration(), view.presentationCenter(), view.presentationBounds(),
                  view.presentationTransform(), view.presentationAlpha(), view.isHidden(), view.clipsToBounds(),
                  view.subviews().size()});
  for (const auto& child : view.subviews()) see(*child, into);
}

void StillSubviews::render(Canvas& canvas, const CGRect& extent, UIView* base, const std::shared_ptr<UIView>* first,
                           const std::shared_ptr<UIView>* last) {
  std::vector<Seen> now;
  // The base is drawn in its own bounds coordinates: only its content and bounds count.
  if (base) now.push_back({base, base->displayGeneration(), {}, base->presentationBounds(), {}, 1, false, false, 0});
  for (auto it = first; it != last; ++it) see(**it, now);
  if (now != seen_) {
    seen_ = std::move(now);
    ++generation_;
  }
  picture_.draw(canvas, extent, extent, generation_, 1, [&](Canvas& target, float) {
    if (base) base->drawContentDirectly(target, base->presentationBounds(), 1);
    for (auto it = first; it != last; ++it) (*it)->render(target);
  });
}
