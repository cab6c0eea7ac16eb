#include "foundation/PropertyList.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include "foundation/BinaryPropertyList.h"
#include "foundation/NSFileManager.h"
#include "foundation/UTF8.h"
#include "foundation/XMLPropertyList.h"

namespace {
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

bool PropertyList::isValidText(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
  return UTF8::isValid(text);
}

bool PropertyList::isValidDate(const NSDate& date) {
  // 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z in seconds since 2001.
  const double since2001 = date.timeIntervalSinceReferenceDate();
  return since2001 >= -63113904000.0 && since2001 < 252423993600.0;
}

std::optional<PropertyList> PropertyList::readData(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > kMaxBytes) return std::nullopt;
  return BinaryPropertyList::hasHeader(bytes) ? BinaryPropertyList::read(bytes) : XMLPropertyList::read(bytes);
}

std::optional<PropertyList> PropertyList::readFile(const std::string& path) {
  // A file past the limit is not even read into memory.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxBytes) return std::nullopt;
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
  return format == Format::XML ? XMLPropertyList::write(*this) : BinaryPropertyList::write(*this);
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
