#include "audio/CAXException.h"
#include <cstring>
#include "audio/CAX4CCString.h"
#include "foundation/Log.h"

CAXException::CAXException(const char* text, OSStatus status) : operation{}, error(status) {
  if (text) std::strncpy(operation, text, sizeof(operation) - 1);
}

void CAXException::print() const { NSLog("Error: %s (%s)\n", operation, CAX4CCString(error).get()); }
