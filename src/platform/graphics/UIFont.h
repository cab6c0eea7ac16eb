// A font asked for by the phone's name ("Arial", "Arial-BoldMT", "Marker Felt", "DB LCD Temp") or the
// system font; the Canvas resolves the name through the bundle's font rules.
#pragma once
#include <string>

struct UIFont {
  std::string fontName;  // empty for the system font
  float pointSize = 17;
  bool bold = false;     // named fonts also carry their weight in the name ("Arial-BoldMT")
  bool italic = false;
  bool operator==(const UIFont&) const = default;

  static UIFont fontWithName(const std::string& name, float size) { return {name, size, false, false}; }
  static UIFont systemFontOfSize(float size) { return {"", size, false, false}; }
  static UIFont boldSystemFontOfSize(float size) { return {"", size, true, false}; }
};
