#include "audio/OSTypeToStr.h"
#include <cstdio>

std::string OSTypeToStr(OSType type) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto byte = static_cast<unsigned char>(type >> shift);
    if (isPrintableCodeByte(byte) && byte != '\\') {
      text += static_cast<char>(byte);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
      text += escaped;
    }
  }
  return text;
}
