#include "foundation/LaunchContext.h"
#include "foundation/LaunchGlobal.h"

LaunchContext& LaunchContext::current() {
  // The one object of the process that outlives launches: it only holds the parts of the current one.
  // Never destroyed, so that nothing of a launch goes in the disorder of the program's exit.
  static auto* context = new LaunchContext;
  return *context;
}

void LaunchContext::begin() { current().clear(); }

void LaunchContext::end() { current().clear(); }

void LaunchContext::clear() {
  // The globals first: what they hold (a view, pictures) may still use the parts as it goes.
  LaunchGlobalBase::restartAll();
  destroyParts();
}

const std::shared_ptr<void>* LaunchContext::findShared(const std::type_info& key) const {
  for (const auto& part : parts_) {
    if (part.key == &key) return &part.object;
  }
  for (const auto& part : parts_) {
    if (*part.key == key) return &part.object;
  }
  return nullptr;
}

void LaunchContext::destroyParts() {
  for (;;) {
    std::shared_ptr<void> newest;
    {
      std::lock_guard lock(mutex_);
      if (parts_.empty()) return;
      newest = std::move(parts_.back().object);
      parts_.pop_back();
    }
    newest.reset();  // unlocked: a destructor may ask for other parts
  }
}
