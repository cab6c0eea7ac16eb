// Any bytes as the contacts file's text: the reader never crashes and every name and address it
// gives is valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "foundation/UTF8.h"
#include "services/VCardReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto result = VCardReader::read(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& person : result.people) {
    if (!UTF8::isValid(person.firstName) || !UTF8::isValid(person.lastName)) std::abort();
    for (const auto& email : person.emails) {
      if (!UTF8::isValid(email)) std::abort();
    }
  }
  return 0;
}
