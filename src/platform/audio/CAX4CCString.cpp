#include "audio/CAX4CCString.h"
#include <cstdio>
#include "audio/OSTypeToStr.h"

CAX4CCString::CAX4CCString(OSStatus error) : text{} {
  const auto code = static_cast<OSType>(error);
  bool printable = true;
  for (int shift = 24; shift >= 0; shift -= 8) printable = printable && isPrintableCodeByte(code >> shift);
  if (printable) {
    std::snprintf(text, sizeof(text), "'%c%c%c%c'", static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                  static_cast<char>(code >> 8), static_cast<char>(code));
  } else if (error > -200000 && error < 200000) {
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(error));
  } else {
    std::snprintf(text, sizeof(text), "0x%x", static_cast<unsigned>(code));
  }
}
