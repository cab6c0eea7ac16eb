// Reads a keyed archive written by the phone's archiver or by ours: strings, numbers, dates and
// arrays of NSCoding objects.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "foundation/NSCoding.h"
#include "foundation/PropertyList.h"

class NSKeyedUnarchiver {
 public:
  // Nothing when the bytes are not a keyed archive.
  static std::optional<NSKeyedUnarchiver> initForReadingWithData(std::string_view bytes);

  // A string, number or date under `key` of the object being decoded (the archive's top at first),
  // by reference or, for a number, inline; nothing when absent, null or of another kind.
  std::optional<PropertyList> decodeObjectForKey(const std::string& key) const;
  // An array of objects of class T, each made fresh and given initWithCoder; nothing when the key
  // holds no array or an element is not a T.
  template <class T>
  std::optional<std::vector<std::shared_ptr<T>>> decodeArrayOfObjectsForKey(const std::string& key) {
    auto uids = arrayForKey(key);
    if (!uids) return std::nullopt;
    std::vector<std::shared_ptr<T>> result;
    for (const auto& uid : *uids) {
      auto object = std::make_shared<T>();
      if (!decodeInto(uid, *object)) return std::nullopt;
      result.push_back(std::move(object));
    }
    return result;
  }

 private:
  explicit NSKeyedUnarchiver(PropertyList root);
  const PropertyList::Array& objects() const;
  const PropertyList* object(const PropertyList* reference) const;  // follows a UID
  std::optional<std::string> className(const PropertyList& object) const;
  const PropertyList& current() const;
  std::optional<std::vector<const PropertyList*>> arrayForKey(const std::string& key) const;
  bool decodeInto(const PropertyList* reference, NSCoding& target);

  PropertyList root_;
  const PropertyList* current_ = nullptr;  // null: the archive's top
  int depth_ = 0;
};
