// An object that a keyed archive can hold: it writes and reads its own values under its own keys.
#pragma once
#include <string>

class NSKeyedArchiver;
class NSKeyedUnarchiver;

class NSCoding {
 public:
  virtual ~NSCoding() = default;
  // The class name stored in the archive; reading checks that it matches.
  virtual std::string className() const = 0;
  virtual void encodeWithCoder(NSKeyedArchiver& coder) const = 0;
  // Called on a freshly made object with the decoder positioned on its archived values.
  virtual void initWithCoder(NSKeyedUnarchiver& coder) = 0;
};
