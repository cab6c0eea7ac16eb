/*
 * Compares two frames' drawing lists and returns the areas to repaint, while marking each current
 * drawing as changed or not. Lists with the same things in the same order are compared pairwise;
 * otherwise a map finds each thing's earlier drawing. The marks feed the next comparison, so the
 * list must be kept and passed as `before`.
 */
#include "graphics/Drawing.h"
#include <algorithm>
#include <map>

namespace {
// Compares ownership, not addresses, so it still works once the object is gone.
bool same(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

void join(std::vector<CGRect>& areas, CGRect area) {
  // Written as a negation so that a NaN size is dropped too.
  if (!(area.size.width > 0 && area.size.height > 0)) return;
  // Whatever it meets becomes part of it, and again with what the grown area meets.
  for (std::size_t i = 0; i < areas.size();) {
    if (areas[i].intersects(area)) {
      area = CGRectUnion(area, areas[i]);
      areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
      // Starts over, since the grown area may now reach entries already passed.
      i = 0;
    } else {
      ++i;
    }
  }
  areas.push_back(area);
}
}  // namespace

std::vector<CGRect> Drawing::changes(const std::vector<Drawing>& before, std::vector<Drawing>& now) {
  std::vector<CGRect> areas;
  // Mostly the same things are drawn in the same order: then each lies on the same one as before.
  const bool sameOrder = before.size() == now.size() &&
                         std::equal(before.begin(), before.end(), now.begin(),
                                    [](const Drawing& a, const Drawing& b) { return same(a.what, b.what); });
  if (sameOrder) {
    for (std::size_t i = 0; i < now.size(); ++i) {
      now[i].changed = !(before[i].area == now[i].area && before[i].sameState(now[i]));
      if (now[i].changed) join(areas, before[i].area);
      // A settling drawing is repainted once more after a change, though it now counts as
      // unchanged.
      if (now[i].changed || (before[i].changed && now[i].settles)) join(areas, now[i].area);
    }
    return areas;
  }
  struct Then {
    const Drawing* drawing;
    const Drawing* under;
    bool seen = false;
  };
  std::map<std::weak_ptr<const void>, Then, std::owner_less<>> then;
  for (std::size_t i = 0; i < before.size(); ++i) {
    then.emplace(before[i].what, Then{&before[i], i ? &before[i - 1] : nullptr});
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    Drawing& drawing = now[i];
    const Drawing* under = i ? &now[i - 1] : nullptr;
    const auto it = then.find(drawing.what);
    drawing.changed = true;
    // A repeat of the same thing in `now` counts as new.
    if (it != then.end() && !it->second.seen) {
      it->second.seen = true;
      const Drawing& was = *it->second.drawing;
      // From A, B, C to A, C, C now lies on A instead of B, so it counts as changed even with
      // equal state.
      const bool sameUnder = (!under && !it->second.under) || (under && it->second.under && same(under->what, it->second.under->what));
      drawing.changed = !(was.area == drawing.area && was.sameState(drawing) && sameUnder);
      if (drawing.changed) join(areas, was.area);
      if (!drawing.changed && !(was.changed && drawing.settles)) continue;
    }
    join(areas, drawing.area);
  }
  for (const auto& [what, was] : then) {
    if (!was.seen) join(areas, was.drawing->area);
  }
  return areas;
}
