// Everything one launch of the application keeps: the run loop and its clock, the shared
// application, the notification centre, the defaults, the caches, the sensors, ... Each layer asks for
// its part by type; the part is made the first time a launch asks for it. A launch begins a new
// context and terminate ends it, restarting every LaunchGlobal and destroying the parts newest first,
// so a relaunch is a cold start by construction and nothing of one launch outlives it.
#pragma once
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

class LaunchContext {
 public:
  // The context of the running launch (between launches, an empty one that the next launch replaces).
  static LaunchContext& current();
  // Ends the current context and makes a new, empty one current.
  static void begin();
  // Restarts every LaunchGlobal, then destroys the current context's parts, newest first; a part asked
  // for while they go is made anew and destroyed with them. The context then stays empty until the
  // next begin().
  static void end();

  // This launch's part of type T, made with T's default constructor on first use. Any thread.
  template <class T>
  T& part() {
    {
      std::lock_guard lock(mutex_);
      if (const auto* found = findShared(typeid(T))) return *static_cast<T*>(found->get());
    }
    return *shared<T>();
  }
  template <class T>
  std::shared_ptr<T> shared() {
    const std::type_info& key = typeid(T);
    {
      std::lock_guard lock(mutex_);
      if (const auto* found = findShared(key)) return std::static_pointer_cast<T>(*found);
    }
    // Made unlocked: a constructor may ask for other parts. Two threads racing keep the first one.
    auto made = std::shared_ptr<T>(new T);
    std::lock_guard lock(mutex_);
    if (const auto* found = findShared(key)) return std::static_pointer_cast<T>(*found);
    parts_.push_back({&key, made});
    return made;
  }

 private:
  struct Part {
    const std::type_info* key;
    std::shared_ptr<void> object;
  };
  // Asked for at every frame by the phone's accessors: the type's own record first, compared by its
  // address; its name only when no part was found so.
  const std::shared_ptr<void>* findShared(const std::type_info& key) const;
  void clear();
  void destroyParts();

  mutable std::mutex mutex_;
  std::vector<Part> parts_;
};
