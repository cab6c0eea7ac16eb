// The user defaults: a property list at Library/Preferences/<bundle identifier>.plist in the home.
// Every change is written through at once (atomically), so nothing is lost when the program ends
// without synchronize. A file that cannot be read counts as empty and stays until a value is set.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include "foundation/PropertyList.h"

class NSUserDefaults {
 public:
  // This launch's defaults, read from the file on first use (a change of home also rereads).
  static NSUserDefaults& standardUserDefaults();

  // The stored value, else the registered default, else nothing.
  std::optional<PropertyList> objectForKey(const std::string& key);
  // A string, or an integer as its text; nothing otherwise.
  std::optional<std::string> stringForKey(const std::string& key);
  // 0 / false when absent; strings convert as PropertyList's intValue and boolValue do.
  std::int64_t integerForKey(const std::string& key);
  bool boolForKey(const std::string& key);

  // The registered defaults overlaid with the stored values.
  PropertyList::Dictionary dictionaryRepresentation();

  void setObjectForKey(PropertyList value, const std::string& key);
  void setIntegerForKey(std::int64_t value, const std::string& key) { setObjectForKey(value, key); }
  void setBoolForKey(bool value, const std::string& key) { setObjectForKey(value, key); }
  void removeObjectForKey(const std::string& key);
  // Values returned for keys that are not stored; they are never written to the file.
  void registerDefaults(const PropertyList::Dictionary& defaults);
  // Writes any change that could not be written before; false when the file is not up to date.
  bool synchronize();

  // The file of the current home and bundle.
  static std::string filePath();

 private:
  friend class LaunchContext;
  NSUserDefaults() = default;
  void loadIfNeeded();  // with mutex_ held
  bool write();         // with mutex_ held

  std::mutex mutex_;
  std::optional<std::string> loadedFrom_;
  PropertyList values_;
  PropertyList::Dictionary registered_;
  bool dirty_ = false;
};
