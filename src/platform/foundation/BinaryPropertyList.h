// The binary property-list format ("bplist00"), read and written without a library: outside files
// are checked object by object, with the depth and size limits of PropertyList.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "foundation/PropertyList.h"

class BinaryPropertyList {
 public:
  static bool hasHeader(std::string_view bytes);
  // Nothing when the bytes are not a whole, valid binary property list within the limits.
  static std::optional<PropertyList> read(std::string_view bytes);
  static std::string write(const PropertyList& value);
};
