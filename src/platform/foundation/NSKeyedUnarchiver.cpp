#include "foundation/NSKeyedUnarchiver.h"
#include <utility>

namespace {
// Objects nested deeper than this are refused: a crafted archive could make them loop.
constexpr int kMaxDepth = 32;
}  // namespace

std::optional<NSKeyedUnarchiver> NSKeyedUnarchiver::initForReadingWithData(std::string_view bytes) {
  auto root = PropertyList::readData(bytes);
  if (!root || !root->isDictionary()) return std::nullopt;
  const auto* archiver = root->objectForKey("$archiver");
  const auto* objects = root->objectForKey("$objects");
  const auto* top = root->objectForKey("$top");
  if (!archiver || !archiver->string() || *archiver->string() != "NSKeyedArchiver" || !objects ||
      !objects->array() || !top || !top->isDictionary()) {
    return std::nullopt;
  }
  return NSKeyedUnarchiver(std::move(*root));
}

NSKeyedUnarchiver::NSKeyedUnarchiver(PropertyList root) : root_(std::move(root)) {}

const PropertyList::Array& NSKeyedUnarchiver::objects() const { return *root_.objectForKey("$objects")->array(); }

const PropertyList& NSKeyedUnarchiver::current() const {
  return current_ ? *current_ : *root_.objectForKey("$top");
}

const PropertyList* NSKeyedUnarchiver::object(const PropertyList* reference) const {
  const auto uid = reference ? reference->uid() : std::nullopt;
  // UID 0 is "$null".
  if (!uid || uid->value == 0 || uid->value >= objects().size()) return nullptr;
  return &objects()[uid->value];
}

std::optional<std::string> NSKeyedUnarchiver::className(const PropertyList& value) const {
  const auto* type = object(value.objectForKey("$class"));
  const auto* name = type ? type->objectForKey("$classname") : nullptr;
  if (!name || !name->string()) return std::nullopt;
  return *name->string();
}

std::optional<PropertyList> NSKeyedUnarchiver::decodeObjectForKey(const std::string& key) const {
  const auto* stored = current().objectForKey(key);
  // Other archivers store numbers inline, in the object's own dictionary, rather than by reference.
  if (stored && (stored->type() == PropertyList::Type::Integer || stored->type() == PropertyList::Type::Real ||
                 stored->type() == PropertyList::Type::Boolean)) {
    return *stored;
  }
  const auto* value = object(stored);
  if (!value) return std::nullopt;
  switch (value->type()) {
    case PropertyList::Type::String:
    case PropertyList::Type::Integer:
    case PropertyList::Type::Real:
    case PropertyList::Type::Boolean:
      return *value;
    case PropertyList::Type::Dictionary:
      break;
    default:
      return std::nullopt;
  }
  const auto type = className(*value);
  if (!type) return std::nullopt;
  if (*type == "NSDate") {
    const auto* time = value->objectForKey("NS.time");
    if (!time || (time->type() != PropertyList::Type::Real && time->type() != PropertyList::Type::Integer)) {
      return std::nullopt;
    }
    return PropertyList(NSDate::dateWithTimeIntervalSinceReferenceDate(time->doubleValue()));
  }
  if (*type == "NSString" || *type == "NSMutableString") {
    const auto* text = value->objectForKey("NS.string");
    if (text && text->string()) return *text;
  }
  return std::nullopt;
}

std::optional<std::vector<const PropertyList*>> NSKeyedUnarchiver::arrayForKey(const std::string& key) const {
  const auto* value = object(current().objectForKey(key));
  const auto type = value ? className(*value) : std::nullopt;
  if (type != "NSArray" && type != "NSMutableArray") return std::nullopt;
  const auto* items = value->objectForKey("NS.objects");
  if (!items || !items->array()) return std::nullopt;
  std::vector<const PropertyList*> references;
  for (const auto& item : *items->array()) references.push_back(&item);
  return references;
}

bool NSKeyedUnarchiver::decodeInto(const PropertyList* reference, NSCoding& target) {
  const auto* value = object(reference);
  if (!value || !value->isDictionary() || className(*value) != target.className() || depth_ >= kMaxDepth) {
    return false;
  }
  const PropertyList* outer = std::exchange(current_, value);
  ++depth_;
  target.initWithCoder(*this);
  --depth_;
  current_ = outer;
  return true;
}
