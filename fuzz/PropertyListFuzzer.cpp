// Any bytes, as a binary or XML property list: the reader never crashes, and whatever it accepts
// writes out and reads back the same in both formats.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto value = PropertyList::readData(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!value) return 0;
  for (auto format : {PropertyList::Format::Binary, PropertyList::Format::XML}) {
    // Compared as written bytes: a NaN is not equal to itself, and XML keeps whole seconds only.
    const std::string written = value->toData(format);
    const auto back = PropertyList::readData(written);
    if (!back || back->toData(format) != written) std::abort();
  }
  return 0;
}
