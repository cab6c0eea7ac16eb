// UTF-8 text checked and converted strictly: overlong forms, surrogates and values past U+10FFFF
// are invalid.
#pragma once
#include <optional>
#include <string>
#include <string_view>

class UTF8 {
 public:
  // The code points of `text`; each invalid sequence becomes U+FFFD and makes the result false.
  static bool decode(std::string_view text, std::u32string& out);
  static bool isValid(std::string_view text);
  static void append(std::string& out, char32_t c);
  // `bytes` in character set `charset` (an iconv name) as UTF-8; nothing when the set is unknown or
  // the bytes are not in it.
  static std::optional<std::string> fromCharset(std::string_view bytes, const std::string& charset);
};
