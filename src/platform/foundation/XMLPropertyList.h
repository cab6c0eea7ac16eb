// The XML property-list format, read and written without a library: outside files are checked with
// the depth and size limits of PropertyList, and what is written is always valid XML.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "foundation/PropertyList.h"

class XMLPropertyList {
 public:
  // Nothing when the text is not a whole, valid XML property list within the limits.
  static std::optional<PropertyList> read(std::string_view text);
  static std::string write(const PropertyList& value);
};
