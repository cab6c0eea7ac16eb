#include "foundation/NSKeyedArchiver.h"

NSKeyedArchiver::NSKeyedArchiver() { objects_.push_back("$null"); }

PropertyList::Uid NSKeyedArchiver::add(PropertyList object) {
  objects_.push_back(std::move(object));
  return {objects_.size() - 1};
}

PropertyList::Uid NSKeyedArchiver::classUid(const std::string& name) {
  auto it = classes_.find(name);
  if (it != classes_.end()) return it->second;
  const auto uid = add(PropertyList::Dictionary{{"$classname", name}, {"$classes", PropertyList::Array{name, "NSObject"}}});
  classes_.emplace(name, uid);
  return uid;
}

void NSKeyedArchiver::encodeObjectForKey(const std::optional<PropertyList>& value, const std::string& key) {
  if (!value) {
    current_.setObjectForKey(PropertyList::Uid{0}, key);
  } else if (auto date = value->date()) {
    const auto type = classUid("NSDate");
    const double time = date->timeIntervalSinceReferenceDate();
    current_.setObjectForKey(add(PropertyList::Dictionary{{"NS.time", time}, {"$class", type}}), key);
  } else {
    current_.setObjectForKey(add(*value), key);
  }
}

PropertyList::Uid NSKeyedArchiver::encodeObject(const NSCoding& object) {
  // The object's number comes before those of its values, as the phone numbers them.
  const auto uid = add("$null");
  PropertyList outer = std::move(current_);
  current_ = PropertyList();
  object.encodeWithCoder(*this);
  current_.setObjectForKey(classUid(object.className()), "$class");
  objects_[uid.value] = std::move(current_);
  current_ = std::move(outer);
  return uid;
}

void NSKeyedArchiver::encodeObjects(const std::vector<const NSCoding*>& objects, const std::string& key) {
  const auto uid = add("$null");
  PropertyList::Array items;
  for (const auto* object : objects) items.emplace_back(encodeObject(*object));
  const auto type = classUid("NSArray");
  objects_[uid.value] = PropertyList::Dictionary{{"NS.objects", std::move(items)}, {"$class", type}};
  current_.setObjectForKey(uid, key);
}

std::string NSKeyedArchiver::finishEncoding() const {
  return PropertyList(PropertyList::Dictionary{{"$archiver", "NSKeyedArchiver"},
                                               {"$version", 100000},
                                               {"$top", current_},
                                               {"$objects", objects_}})
      .toData(PropertyList::Format::Binary);
}
