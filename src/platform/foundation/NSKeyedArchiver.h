// Writes a keyed archive in the phone's format: a binary property list with $archiver, $version,
// $top and $objects, objects referred to by UID. It holds strings, numbers, dates and arrays of
// NSCoding objects.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "foundation/NSCoding.h"
#include "foundation/PropertyList.h"

class NSKeyedArchiver {
 public:
  NSKeyedArchiver();

  // A string, number or date under `key` of the object being encoded (the archive's top at first);
  // nothing is archived as a reference to "$null", as the phone archives nil.
  void encodeObjectForKey(const std::optional<PropertyList>& value, const std::string& key);
  template <class T>
  void encodeArrayForKey(const std::vector<std::shared_ptr<T>>& objects, const std::string& key) {
    std::vector<const NSCoding*> items;
    for (const auto& object : objects) items.push_back(object.get());
    encodeObjects(items, key);
  }
  // The archive's bytes.
  std::string finishEncoding() const;

 private:
  void encodeObjects(const std::vector<const NSCoding*>& objects, const std::string& key);
  PropertyList::Uid encodeObject(const NSCoding& object);
  PropertyList::Uid add(PropertyList object);
  PropertyList::Uid classUid(const std::string& name);

  PropertyList::Array objects_;
  PropertyList current_;  // the values of the object being encoded
  std::map<std::string, PropertyList::Uid> classes_;
};
