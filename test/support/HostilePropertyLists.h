// Property lists that once crashed or changed the reader: for tests of every reader of outside input.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hostile {
// A binary property list of the given objects (each already encoded, object 0 the top), with
// one-byte offsets and references.
inline std::string binary(const std::vector<std::string>& objects) {
  std::string out = "bplist00";
  std::string table;
  for (const auto& object : objects) {
    table.push_back(static_cast<char>(out.size()));
    out += object;
  }
  const std::uint8_t tableAt = static_cast<std::uint8_t>(out.size());
  out += table;
  out += std::string(6, '\0') + "\x01\x01";
  out += std::string(7, '\0') + static_cast<char>(objects.size());
  out += std::string(8, '\0');
  out += std::string(7, '\0') + static_cast<char>(tableAt);
  return out;
}

// { "a<U+0000>b" (UTF-16) : 1 }
inline std::string nulKeyBinary() {
  return binary({std::string("\xD1\x01\x02", 3), std::string("\x63\x00\x61\x00\x00\x00\x62", 7), std::string("\x10\x01", 2)});
}

// Arrays nested `depth` deep around an empty dictionary, as XML.
inline std::string deepXML(int depth) {
  std::string out = "<plist>";
  for (int i = 0; i < depth; ++i) out += "<array>";
  out += "<dict/>";
  for (int i = 0; i < depth; ++i) out += "</array>";
  return out + "</plist>";
}
}  // namespace hostile
