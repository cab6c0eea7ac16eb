// A four-character code as text: printable bytes as themselves, others (and the backslash) as \xNN.
#pragma once
#include <string>
#include "audio/CoreAudioTypes.h"

std::string OSTypeToStr(OSType type);

// The C locale's printable characters, which codes and statuses show as themselves.
inline bool isPrintableCodeByte(std::uint32_t byte) {
  const auto b = static_cast<unsigned char>(byte);
  return b >= 0x20 && b < 0x7f;
}
