#include "ui/ViewAnimator.h"
#include "foundation/LaunchContext.h"
#include <algorithm>
#include <cmath>
#include "foundation/RunLoop.h"
#include "ui/UIView.h"

namespace {

constexpr double kFrameInterval = 1.0 / 60;

// The phone's ease-in-ease-out timing: a cubic Bezier through (0.42, 0) and (0.58, 1).
double easeInOut(double progress) {
  auto bezier = [](double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
  };
  double lo = 0, hi = 1, t = progress;
  for (int i = 0; i < 40; ++i) {
    if (bezier(t, 0.42, 0.58) < progress) {
      lo = t;
    } else {
      hi = t;
    }
    t = (lo + hi) / 2;
  }
  return bezier(t, 0, 1);
}

// A transform as rotation, scale, shear and translation, so that a turn animates as a turn.
struct Decomposed {
  double angle, sx, sy, shear, tx, ty;
};

Decomposed decompose(const AnimatedValue& m) {
  const double a = m[0], b = m[1], c = m[2], d = m[3];
  const double sx = std::hypot(a, b);
  const double angle = sx > 0 ? std::atan2(b, a) : 0;
  const double cs = std::cos(angle), sn = std::sin(angle);
  return {angle, sx, -c * sn + d * cs, c * cs + d * sn, m[4], m[5]};
}

AnimatedValue compose(const Decomposed& p) {
  const double cs = std::cos(p.angle), sn = std::sin(p.angle);
  return {static_cast<float>(p.sx * cs), static_cast<float>(p.sx * sn),
          static_cast<float>(p.shear * cs - p.sy * sn), static_cast<float>(p.shear * sn + p.sy * cs),
          static_cast<float>(p.tx), static_cast<float>(p.ty)};
}

}  // namespace

ViewAnimator& ViewAnimator::shared() { return LaunchContext::current().part<ViewAnimator>(); }

void ViewAnimator::begin(std::string animationID) {
  contexts_.emplace_back();
  contexts_.back().animationID = std::move(animationID);
}

const std::string& ViewAnimator::animationID() const {
  static const std::string none;
  return contexts_.empty() ? none : contexts_.back().animationID;
}

void ViewAnimator::setDuration(double seconds) {
  if (!contexts_.empty()) contexts_.back().duration = seconds;
}

void ViewAnimator::setDelay(double seconds) {
  if (!contexts_.empty()) contexts_.back().delay = seconds;
}

void ViewAnimator::setCurve(UIViewAnimationCurve curve) {
  if (!contexts_.empty()) contexts_.back().curve = curve;
}

void ViewAnimator::setBeginsFromCurrentState(bool fromCurrentState) {
  if (!contexts_.empty()) contexts_.back().fromCurrentState = fromCurrentState;
}

void ViewAnimator::setCompletion(Completion completion) {
  if (!contexts_.empty()) contexts_.back().group->completion = std::move(completion);
}

void ViewAnimator::record(UIView& view, AnimatedProperty property, const AnimatedValue& from,
                          const AnimatedValue& to) {
  auto& context = contexts_.back();
  auto& pending = context.pending;
  for (auto& animation : pending) {
    if (animation.key == &view && animation.property == property) {
      animation.to = to;
      return;
    }
  }
  Animation animation;
  animation.key = &view;
  animation.property = property;
  animation.from = from;
  if (!context.fromCurrentState) {
    for (auto it = running_.rbegin(); it != running_.rend(); ++it) {
      if (it->key == &view && it->property == property) {
        animation.from = it->to;
        break;
      }
    }
  }
  animation.to = to;
  pending.push_back(animation);
  ++view.animationCount_;
}

void ViewAnimator::commit() {
  if (contexts_.empty()) return;
  Context context = std::move(contexts_.back());
  contexts_.pop_back();
  const double now = RunLoop::main().now();
  std::vector<std::shared_ptr<Group>> done;
  for (auto& animation : context.pending) {
    // A new animation of the same property replaces the running one, from where it is now.
    for (std::size_t i = running_.size(); i-- > 0;) {
      if (running_[i].key == animation.key && running_[i].property == animation.property) retire(i, false, done);
    }
    animation.start = now + std::max(0.0, context.delay);
    animation.duration = context.duration;
    animation.curve = context.curve;
    animation.group = context.group;
    ++context.group->running;
    running_.push_back(animation);
  }
  if (context.group->running == 0) done.push_back(context.group);  // nothing changed: done at once
  scheduleTick();
  finishGroups(done, true);
}

void ViewAnimator::retire(std::size_t index, bool finished, std::vector<std::shared_ptr<Group>>& done) {
  auto group = running_[index].group;
  --running_[index].key->animationCount_;
  running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(index));
  group->finished = group->finished && finished;
  if (--group->running == 0) done.push_back(group);
}

void ViewAnimator::finishGroups(const std::vector<std::shared_ptr<Group>>& done, bool deferred) {
  for (const auto& group : done) {
    if (!group->completion) continue;
    if (deferred) {
      // Never in the middle of the caller's own changes: on the main loop's next turn.
      RunLoop::main().schedule(0, [group] { group->completion(group->finished); });
    } else {
      group->completion(group->finished);
    }
  }
}

bool ViewAnimator::presentation(const UIView& view, AnimatedProperty property, AnimatedValue& value) const {
  if (view.animationCount_ == 0) return false;
  for (auto it = running_.rbegin(); it != running_.rend(); ++it) {
    if (it->key == &view && it->property == property) {
      value = interpolate(*it, RunLoop::main().now());
      return true;
    }
  }
  return false;
}

void ViewAnimator::removeAnimations(const UIView& view) {
  if (view.animationCount_ == 0) return;
  for (auto& context : contexts_) {
    auto& pending = context.pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(), [&](const Animation& a) { return a.key == &view; }),
                  pending.end());
  }
  std::vector<std::shared_ptr<Group>> done;
  for (std::size_t i = running_.size(); i-- > 0;) {
    if (running_[i].key == &view) retire(i, false, done);
  }
  const_cast<UIView&>(view).animationCount_ = 0;
  scheduleTick();
  finishGroups(done, true);
}

ViewAnimator::~ViewAnimator() {
  for (auto& context : contexts_) {
    for (auto& animation : context.pending) animation.key->animationCount_ = 0;
  }
  for (auto& animation : running_) animation.key->animationCount_ = 0;
  contexts_.clear();
  running_.clear();
  RunLoop::main().cancel(tickTask_);
  tickTask_ = 0;
}

void ViewAnimator::tick() {
  tickTask_ = 0;
  const double now = RunLoop::main().now();
  std::vector<std::shared_ptr<Group>> done;
  for (std::size_t i = running_.size(); i-- > 0;) {
    if (now >= running_[i].start + running_[i].duration) retire(i, true, done);
  }
  scheduleTick();
  finishGroups(done, false);
}

void ViewAnimator::scheduleTick() {
  auto& loop = RunLoop::main();
  loop.cancel(tickTask_);
  tickTask_ = 0;
  if (running_.empty()) return;
  const double now = loop.now();
  double delay = kFrameInterval;
  for (const auto& animation : running_) delay = std::min(delay, animation.start + animation.duration - now);
  tickTask_ = loop.schedule(std::max(0.0, delay), [this] { tick(); });
}

AnimatedValue ViewAnimator::interpolate(const Animation& animation, double now) {
  double t = animation.duration > 0 ? (now - animation.start) / animation.duration : 1;
  t = std::clamp(t, 0.0, 1.0);
  if (animation.curve == UIViewAnimationCurve::EaseInOut) t = easeInOut(t);
  if (animation.property == AnimatedProperty::Transform) {
    const Decomposed a = decompose(animation.from), b = decompose(animation.to);
    double turn = std::remainder(b.angle - a.angle, 2 * M_PI);  // the shorter way round
    return compose({a.angle + turn * t, a.sx + (b.sx - a.sx) * t, a.sy + (b.sy - a.sy) * t,
                    a.shear + (b.shear - a.shear) * t, a.tx + (b.tx - a.tx) * t, a.ty + (b.ty - a.ty) * t});
  }
  AnimatedValue value{};
  for (std::size_t i = 0; i < value.size(); ++i) {
    value[i] = static_cast<float>(animation.from[i] + (animation.to[i] - animation.from[i]) * t);
  }
  return value;
}
