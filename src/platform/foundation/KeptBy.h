// An action of a target that keeps whatever sends it (its timer, its button): the action holds the
// target weakly, since a strong hold would be a cycle that outlives the run, and does nothing once the
// target is gone. What the sender passes is not used; `args` go to `step`.
#pragma once
#include <memory>

template <class Target, class T, class R, class... Params, class... Args>
auto keptBy(const std::shared_ptr<Target>& target, R (T::*step)(Params...), Args... args) {
  return [weak = std::weak_ptr<Target>(target), step, args...](auto&&...) {
    if (auto strong = weak.lock()) (strong.get()->*step)(args...);
  };
}
