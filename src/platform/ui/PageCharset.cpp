#include "ui/PageCharset.h"
#include <algorithm>
#include <string_view>
#include "foundation/UTF8.h"

namespace {
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The name after the first "charset" (then blanks, '=', a quote) in `text`, lower case; "" without one.
std::string charsetIn(std::string_view text) {
  const std::string lowered = lower(text);
  for (std::size_t at = lowered.find("charset"); at != std::string::npos; at = lowered.find("charset", at + 1)) {
    std::size_t i = at + 7;
    while (i < lowered.size() && (lowered[i] == ' ' || lowered[i] == '\t')) ++i;
    if (i >= lowered.size() || lowered[i] != '=') continue;
    ++i;
    while (i < lowered.size() && (lowered[i] == ' ' || lowered[i] == '"' || lowered[i] == '\'')) ++i;
    const std::size_t begin = i;
    while (i < lowered.size() && (std::isalnum(static_cast<unsigned char>(lowered[i])) || std::string_view("-_.:").find(lowered[i]) != std::string_view::npos)) ++i;
    if (i > begin) return lowered.substr(begin, i - begin);
  }
  return "";
}

// A <meta> that declares the character set, within the first 1024 bytes as browsers look.
std::string metaCharset(const std::string& bytes) {
  const std::string head = lower(std::string_view(bytes).substr(0, 1024));
  for (std::size_t at = head.find("<meta"); at != std::string::npos; at = head.find("<meta", at + 5)) {
    const std::size_t end = head.find('>', at);
    const std::string found = charsetIn(std::string_view(head).substr(at, end == std::string::npos ? end : end - at));
    // A page read as ASCII to find its own meta cannot be UTF-16.
    if (!found.empty()) return found.rfind("utf-16", 0) == 0 ? "utf-8" : found;
  }
  return "";
}

std::string converted(std::string_view bytes, std::string charset) {
  // Browsers read pages labelled Latin-1 or ASCII as Windows-1252.
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" || charset == "ascii") charset = "windows-1252";
  if (charset.empty() || charset == "utf-8" || charset == "utf8") return std::string(bytes);
  // An unknown character set or bytes that are not in it: the page as it came.
  return UTF8::fromCharset(bytes, charset).value_or(std::string(bytes));
}
}  // namespace

std::string PageCharset::toUTF8(const std::string& bytes, const std::string& contentType) {
  const std::string_view view(bytes);
  if (view.substr(0, 3) == "\xEF\xBB\xBF") return bytes.substr(3);
  if (view.substr(0, 2) == "\xFE\xFF") return converted(view.substr(2), "utf-16be");
  if (view.substr(0, 2) == "\xFF\xFE") return converted(view.substr(2), "utf-16le");
  std::string charset = charsetIn(contentType);
  if (charset.empty()) charset = metaCharset(bytes);
  return converted(view, charset);
}
