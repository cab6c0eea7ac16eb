// Named notifications delivered synchronously to the observers registered for them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class NSNotificationCenter {
 public:
  using Observer = std::function<void(const std::string& name)>;

  static NSNotificationCenter& defaultCenter();

  // Registers `observer` for `name`; `owner` identifies it for removal (it is not kept alive by
  // this, the callback's captures are).
  void addObserver(const void* owner, const std::string& name, Observer observer);
  void removeObserver(const void* owner);
  void postNotificationName(const std::string& name);
  std::size_t observerCount(const std::string& name) const;

 private:
  struct Entry {
    const void* owner;
    std::string name;
    Observer observer;
  };
  std::vector<Entry> entries_;
};
