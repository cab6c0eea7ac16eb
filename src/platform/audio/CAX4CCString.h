// A status as text: 'fmt?' when its four bytes are printable, else its decimal or hexadecimal form.
#pragma once
#include "audio/CoreAudioTypes.h"

class CAX4CCString {
 public:
  explicit CAX4CCString(OSStatus error);
  const char* get() const { return text; }

  char text[16];
};
