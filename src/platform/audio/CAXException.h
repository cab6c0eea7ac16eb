// The audio code's error record: the failed step's text and its status. Raised and caught by value.
#pragma once
#include "audio/CoreAudioTypes.h"

class CAXException {
 public:
  // A null text gives an empty one; a longer text keeps its first 255 characters.
  CAXException(const char* operation, OSStatus error);

  // Writes "Error: <operation> (<status as CAX4CCString>)" to the console.
  void print() const;

  char operation[256];
  OSStatus error;
};

// Raises `operation` with `error` when the status is not 0.
inline void XThrowIfError(OSStatus error, const char* operation) {
  if (error != noErr) throw CAXException(operation, error);
}
