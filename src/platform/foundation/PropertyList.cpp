#include "foundation/PropertyList.h"
#include <plist/plist.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include "foundation/NSFileManager.h"

namespace {
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, decltype(&plist_free)>;

plist_t toNode(const PropertyList& value);

plist_t dateNode(const NSDate& date) {
  const double since2001 = date.timeIntervalSinceReferenceDate();
  const double sec = std::floor(since2001);
  return plist_new_date(static_cast<int32_t>(sec), static_cast<int32_t>(std::lround((since2001 - sec) * 1e6)));
}

plist_t toNode(const PropertyList& value) {
  switch (value.type()) {
    case PropertyList::Type::Dictionary: {
      plist_t node = plist_new_dict();
      for (const auto& [key, item] : *value.dictionary()) plist_dict_set_item(node, key.c_str(), toNode(item));
      return node;
    }
    case PropertyList::Type::Array: {
      plist_t node = plist_new_array();
      for (const auto& item : *value.array()) plist_array_append_item(node, toNode(item));
      return node;
    }
    case PropertyList::Type::String:
      return plist_new_string(value.string()->c_str());
    case PropertyList::Type::Integer:
      return plist_new_uint(static_cast<uint64_t>(value.integerValue()));
    case PropertyList::Type::Real:
      return plist_new_real(value.doubleValue());
    case PropertyList::Type::Boolean:
      return plist_new_bool(value.boolValue() ? 1 : 0);
    case PropertyList::Type::Date:
      return dateNode(*value.date());
    case PropertyList::Type::Data: {
      const auto& bytes = *value.data();
      return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case PropertyList::Type::Uid:
      return plist_new_uid(value.uid()->value);
  }
  return plist_new_dict();
}

std::optional<PropertyList> fromNode(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      PropertyList::Dictionary dict;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &key, &item);
        if (!item) {
          std::free(key);
          break;
        }
        auto converted = fromNode(item);
        if (converted) dict.emplace(key ? key : "", std::move(*converted));
        std::free(key);
        if (!converted) {
          std::free(it);
          return std::nullopt;
        }
      }
      std::free(it);
      return PropertyList(std::move(dict));
    }
    case PLIST_ARRAY: {
      PropertyList::Array array;
      const uint32_t size = plist_array_get_size(node);
      for (uint32_t i = 0; i < size; ++i) {
        auto converted = fromNode(plist_array_get_item(node, i));
        if (!converted) return std::nullopt;
        array.push_back(std::move(*converted));
      }
      return PropertyList(std::move(array));
    }
    case PLIST_STRING:
    case PLIST_KEY: {
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      return PropertyList(std::string(text ? text : "", text ? length : 0));
    }
    case PLIST_UINT: {
      uint64_t v = 0;
      plist_get_uint_val(node, &v);
      return PropertyList(static_cast<std::int64_t>(v));
    }
    case PLIST_REAL: {
      double v = 0;
      plist_get_real_val(node, &v);
      return PropertyList(v);
    }
    case PLIST_BOOLEAN: {
      uint8_t v = 0;
      plist_get_bool_val(node, &v);
      return PropertyList(v != 0);
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      return PropertyList(NSDate::dateWithTimeIntervalSinceReferenceDate(sec + usec / 1e6));
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* bytes = plist_get_data_ptr(node, &length);
      const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
      return PropertyList(PropertyList::Data(begin, begin + (bytes ? length : 0)));
    }
    case PLIST_UID: {
      uint64_t v = 0;
      plist_get_uid_val(node, &v);
      return PropertyList(PropertyList::Uid{v});
    }
    default:
      return std::nullopt;
  }
}

// The leading decimal integer of a text, as the phone's string conversions read it.
std::int64_t leadingInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const int digit = text[i] - '0';
    if (value > (kMax - digit) / 10) return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

bool leadingTruth(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && text[i] == '0') ++i;
  if (i >= text.size()) return false;
  const char c = text[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}
}  // namespace

std::optional<PropertyList> PropertyList::readData(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) return std::nullopt;
  PlistPtr owner(root, &plist_free);
  return fromNode(root);
}

std::optional<PropertyList> PropertyList::readFile(const std::string& path) {
  auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
  if (!bytes) return std::nullopt;
  return readData(*bytes);
}

std::optional<PropertyList> PropertyList::dictionaryWithContentsOfFile(const std::string& path) {
  auto value = readFile(path);
  if (!value || !value->isDictionary()) return std::nullopt;
  return value;
}

std::string PropertyList::toData(Format format) const {
  PlistPtr root(toNode(*this), &plist_free);
  char* bytes = nullptr;
  uint32_t length = 0;
  if (format == Format::XML) {
    plist_to_xml(root.get(), &bytes, &length);
  } else {
    plist_to_bin(root.get(), &bytes, &length);
  }
  std::string result(bytes ? bytes : "", bytes ? length : 0);
  if (format == Format::XML) {
    plist_to_xml_free(bytes);
  } else {
    plist_to_bin_free(bytes);
  }
  return result;
}

bool PropertyList::writeFile(const std::string& path, Format format, bool atomically) const {
  return NSFileManager::defaultManager().writeFile(path, toData(format), atomically);
}

std::optional<NSDate> PropertyList::date() const {
  if (const auto* d = std::get_if<NSDate>(&value_)) return *d;
  return std::nullopt;
}

std::optional<PropertyList::Uid> PropertyList::uid() const {
  if (const auto* u = std::get_if<Uid>(&value_)) return *u;
  return std::nullopt;
}

const PropertyList* PropertyList::objectForKey(const std::string& key) const {
  const auto* dict = dictionary();
  if (!dict) return nullptr;
  auto it = dict->find(key);
  return it == dict->end() ? nullptr : &it->second;
}

void PropertyList::setObjectForKey(PropertyList value, const std::string& key) {
  if (!isDictionary()) value_ = Dictionary{};
  std::get<Dictionary>(value_)[key] = std::move(value);
}

void PropertyList::removeObjectForKey(const std::string& key) {
  if (auto* dict = std::get_if<Dictionary>(&value_)) dict->erase(key);
}

std::int64_t PropertyList::integerValue() const {
  switch (type()) {
    case Type::Integer:
      return std::get<std::int64_t>(value_);
    case Type::Real: {
      const double v = std::get<double>(value_);
      if (std::isnan(v)) return 0;
      // Outside the range the conversion is undefined: clamp.
      if (v >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
      if (v <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
      return static_cast<std::int64_t>(v);
    }
    case Type::Boolean:
      return std::get<bool>(value_) ? 1 : 0;
    case Type::String:
      return leadingInteger(std::get<std::string>(value_));
    default:
      return 0;
  }
}

int PropertyList::intValue() const {
  return static_cast<int>(std::clamp<std::int64_t>(integerValue(), std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

double PropertyList::doubleValue() const {
  switch (type()) {
    case Type::Real:
      return std::get<double>(value_);
    case Type::String:
      return std::strtod(std::get<std::string>(value_).c_str(), nullptr);
    default:
      return static_cast<double>(integerValue());
  }
}

bool PropertyList::boolValue() const {
  switch (type()) {
    case Type::Boolean:
      return std::get<bool>(value_);
    case Type::Integer:
      return std::get<std::int64_t>(value_) != 0;
    case Type::Real:
      return std::get<double>(value_) != 0.0;
    case Type::String:
      return leadingTruth(std::get<std::string>(value_));
    default:
      return false;
  }
}
