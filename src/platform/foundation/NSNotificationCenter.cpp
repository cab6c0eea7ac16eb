#include "foundation/NSNotificationCenter.h"
#include "foundation/LaunchContext.h"
#include <algorithm>

NSNotificationCenter& NSNotificationCenter::defaultCenter() { return LaunchContext::current().part<NSNotificationCenter>(); }

void NSNotificationCenter::addObserver(const void* owner, const std::string& name, Observer observer) {
  entries_.push_back({owner, name, std::move(observer)});
}

void NSNotificationCenter::removeObserver(const void* owner) {
  std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

void NSNotificationCenter::postNotificationName(const std::string& name) {
  // Observers may register or remove others while being told: tell a snapshot.
  std::vector<Observer> targets;
  for (const auto& e : entries_) {
    if (e.name == name) targets.push_back(e.observer);
  }
  for (auto& observer : targets) observer(name);
}

std::size_t NSNotificationCenter::observerCount(const std::string& name) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; }));
}

