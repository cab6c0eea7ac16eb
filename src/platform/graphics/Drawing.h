// What one thing (a view, a scene's node) drew in a frame: the area it drew on and everything its
// drawing there depended on, so that two frames' lists tell where the second differs from the first.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include "graphics/Geometry.h"
#include "graphics/UIColor.h"

struct Drawing {
  // Room for a view's state, kept in place: a frame makes a drawing for every view and node.
  using State = std::array<std::uint64_t, 24>;

  std::weak_ptr<const void> what;
  CGRect area;
  State state{};
  std::size_t stateSize = 0;  // past the room: a drawing that changes every frame
  // Whether the frame after a change may show it otherwise though nothing changed again: a view
  // drawn directly while it changes shows its kept picture from then on.
  bool settles = false;
  bool changed = false;  // since the frame before, as `changes` found

  Drawing(std::weak_ptr<const void> what, const CGRect& area) : what(std::move(what)), area(area) {}
  Drawing& add(std::uint64_t value) {
    if (stateSize < state.size()) state[stateSize] = value;
    ++stateSize;
    return *this;
  }
  bool sameState(const Drawing& other) const {
    return stateSize <= state.size() && stateSize == other.stateSize && state == other.state;
  }
  Drawing& add(double value) { return add(std::bit_cast<std::uint64_t>(value)); }
  Drawing& add(const CGRect& r) { return add(r.origin.x).add(r.origin.y).add(r.size.width).add(r.size.height); }
  Drawing& add(const CGAffineTransform& t) { return add(t.a).add(t.b).add(t.c).add(t.d).add(t.tx).add(t.ty); }
  Drawing& add(const std::optional<UIColor>& c) {
    if (!c) return add(std::uint64_t{0});
    return add(std::uint64_t{1}).add(c->red).add(c->green).add(c->blue).add(c->alpha);
  }

  // Where `now` differs from `before` (each in drawing order): where each drawing whose area or state
  // changed, or which lies on another one than before, was and is; where each one gone was and each
  // new one is; where each that settles is, the frame after it changed. Areas that meet are joined.
  static std::vector<CGRect> changes(const std::vector<Drawing>& before, std::vector<Drawing>& now);
};
