#include "foundation/UTF8.h"
#include <glib.h>
#include <memory>

bool UTF8::decode(std::string_view text, std::u32string& out) {
  bool valid = true;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = text[i];
    const std::size_t extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                              : lead >= 0xF0 && lead <= 0xF4 ? 3 : 4;
    char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    std::size_t used = 1;
    for (std::size_t k = 1; extra < 4 && k <= extra && i + k < text.size(); ++k) {
      const unsigned char next = text[i + k];
      if ((next & 0xC0) != 0x80) break;
      c = (c << 6) | (next & 0x3F);
      ++used;
    }
    bool ok = extra < 4 && used == extra + 1;
    // Shortest form only, no surrogates, nothing past U+10FFFF.
    if (ok && ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    out.push_back(ok ? c : U'\uFFFD');
    valid = valid && ok;
    i += used;
  }
  return valid;
}

bool UTF8::isValid(std::string_view text) {
  std::u32string ignored;
  return decode(text, ignored);
}

void UTF8::append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::optional<std::string> UTF8::fromCharset(std::string_view bytes, const std::string& charset) {
  gsize written = 0;
  std::unique_ptr<gchar, decltype(&g_free)> out(
      g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", charset.c_str(), nullptr, &written, nullptr),
      g_free);
  if (!out) return std::nullopt;
  return std::string(out.get(), written);
}
