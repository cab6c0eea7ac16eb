#include "foundation/NSUserDefaults.h"
#include "foundation/AppHome.h"
#include "foundation/LaunchContext.h"
#include "foundation/NSBundle.h"

NSUserDefaults& NSUserDefaults::standardUserDefaults() { return LaunchContext::current().part<NSUserDefaults>(); }

std::string NSUserDefaults::filePath() {
  std::string identifier = NSBundle::mainBundle().bundleIdentifier();
  // A bundle without an identifier still needs a file name.
  if (identifier.empty()) identifier = "kvorra";
  return AppHome::preferencesDirectory() + "/" + identifier + ".plist";
}

void NSUserDefaults::loadIfNeeded() {
  const std::string path = filePath();
  if (loadedFrom_ == path) return;
  values_ = PropertyList::dictionaryWithContentsOfFile(path).value_or(PropertyList());
  loadedFrom_ = path;
  dirty_ = false;
}

bool NSUserDefaults::write() {
  dirty_ = !values_.writeFile(*loadedFrom_, PropertyList::Format::Binary, true);
  return !dirty_;
}

std::optional<PropertyList> NSUserDefaults::objectForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  if (const auto* value = values_.objectForKey(key)) return *value;
  auto it = registered_.find(key);
  if (it != registered_.end()) return it->second;
  return std::nullopt;
}

PropertyList::Dictionary NSUserDefaults::dictionaryRepresentation() {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  PropertyList::Dictionary entries = registered_;
  if (const auto* stored = values_.dictionary()) {
    for (const auto& [key, value] : *stored) entries[key] = value;
  }
  return entries;
}

std::optional<std::string> NSUserDefaults::stringForKey(const std::string& key) {
  auto value = objectForKey(key);
  if (!value) return std::nullopt;
  if (const auto* text = value->string()) return *text;
  if (value->type() == PropertyList::Type::Integer) return std::to_string(value->integerValue());
  return std::nullopt;
}

std::int64_t NSUserDefaults::integerForKey(const std::string& key) {
  auto value = objectForKey(key);
  return value ? value->integerValue() : 0;
}

bool NSUserDefaults::boolForKey(const std::string& key) {
  auto value = objectForKey(key);
  return value && value->boolValue();
}

void NSUserDefaults::setObjectForKey(PropertyList value, const std::string& key) {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  values_.setObjectForKey(std::move(value), key);
  write();
}

void NSUserDefaults::removeObjectForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  if (!values_.objectForKey(key)) return;
  values_.removeObjectForKey(key);
  write();
}

void NSUserDefaults::registerDefaults(const PropertyList::Dictionary& defaults) {
  std::lock_guard lock(mutex_);
  for (const auto& [key, value] : defaults) registered_[key] = value;
}

bool NSUserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  return !dirty_ || write();
}
