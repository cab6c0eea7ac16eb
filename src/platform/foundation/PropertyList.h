// A property-list value (dictionary, array, string, integer, real, boolean, date, data, keyed-archive
// UID), read from and written to XML or binary property-list files.
#pragma once
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>
#include "foundation/NSDate.h"

class PropertyList {
 public:
  using Dictionary = std::map<std::string, PropertyList>;
  using Array = std::vector<PropertyList>;
  using Data = std::vector<std::uint8_t>;
  // A reference to an object of a keyed archive ("CF$UID").
  struct Uid {
    std::uint64_t value = 0;
    bool operator==(const Uid&) const = default;
  };
  enum class Type { Dictionary, Array, String, Integer, Real, Boolean, Date, Data, Uid };
  enum class Format { XML, Binary };

  PropertyList() : value_(Dictionary{}) {}  // an empty dictionary
  PropertyList(Dictionary value) : value_(std::move(value)) {}
  PropertyList(Array value) : value_(std::move(value)) {}
  PropertyList(std::string value) : value_(std::move(value)) {}
  PropertyList(const char* value) : value_(std::string(value)) {}
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  PropertyList(T value) : value_(static_cast<std::int64_t>(value)) {}
  PropertyList(double value) : value_(value) {}
  PropertyList(bool value) : value_(value) {}
  PropertyList(NSDate value) : value_(value) {}
  PropertyList(Data value) : value_(std::move(value)) {}
  PropertyList(Uid value) : value_(value) {}

  // Limits for reading outside input: a larger or deeper property list is refused as a whole.
  static constexpr std::size_t kMaxBytes = 1 << 20;
  static constexpr int kMaxDepth = 128;
  static constexpr std::size_t kMaxValues = 1 << 18;
  // Text a property list holds: valid UTF-8 without NUL or the other control characters XML refuses.
  static bool isValidText(std::string_view text);
  // Dates from year 1 to year 9999, the range both formats can hold.
  static bool isValidDate(const NSDate& date);

  // Reading detects XML or binary. Nothing when the file is absent, not a property list, or past
  // the limits.
  static std::optional<PropertyList> readFile(const std::string& path);
  static std::optional<PropertyList> readData(std::string_view bytes);
  // The file's top-level dictionary; nothing when absent, unreadable or not a dictionary.
  static std::optional<PropertyList> dictionaryWithContentsOfFile(const std::string& path);

  std::string toData(Format format) const;
  std::string toXML() const { return toData(Format::XML); }
  // Replaces the file; atomically means through a temporary file and a rename.
  bool writeFile(const std::string& path, Format format, bool atomically = false) const;

  Type type() const { return static_cast<Type>(value_.index()); }
  bool isDictionary() const { return type() == Type::Dictionary; }

  // Typed access: null (or nothing) when the value is of another type.
  const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }
  const Array* array() const { return std::get_if<Array>(&value_); }
  const std::string* string() const { return std::get_if<std::string>(&value_); }
  const Data* data() const { return std::get_if<Data>(&value_); }
  std::optional<NSDate> date() const;
  std::optional<Uid> uid() const;

  // A dictionary's value for `key`; null when absent or when this is not a dictionary.
  const PropertyList* objectForKey(const std::string& key) const;
  // Sets a dictionary's value (a value of another type first becomes an empty dictionary).
  void setObjectForKey(PropertyList value, const std::string& key);
  void removeObjectForKey(const std::string& key);

  // The phone's number and string conversions. Numbers convert as numbers (booleans are 0/1);
  // strings: intValue reads leading blanks, a sign and digits (0 when none, clamped to int);
  // boolValue is true for a leading "Y", "y", "T", "t" or a non-zero digit after blanks, a sign
  // and zeros. Other types give 0 / false.
  int intValue() const;
  std::int64_t integerValue() const;
  double doubleValue() const;
  bool boolValue() const;

  bool operator==(const PropertyList&) const = default;

 private:
  // Alternatives in the order of Type.
  std::variant<Dictionary, Array, std::string, std::int64_t, double, bool, NSDate, Data, Uid> value_;
};
