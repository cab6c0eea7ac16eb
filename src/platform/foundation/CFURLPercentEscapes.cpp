#include "foundation/CFURLPercentEscapes.h"
#include <cstring>

namespace {
bool legal(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c != 0 && std::strchr("-_.!~*'();/?:@&=+$,#", c) != nullptr;
}

bool listed(unsigned char c, const std::string& set) { return set.find(static_cast<char>(c)) != std::string::npos; }
}  // namespace

std::string CFURLCreateStringByAddingPercentEscapes(const std::string& text,
                                                    const std::string& charactersToLeaveUnescaped,
                                                    const std::string& legalURLCharactersToBeEscaped) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const bool escape =
        legal(c) ? listed(c, legalURLCharactersToBeEscaped) : !listed(c, charactersToLeaveUnescaped);
    if (!escape) {
      out += static_cast<char>(c);
      continue;
    }
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}
