#include "services/VCardReader.h"
#include <glib.h>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include "foundation/UTF8.h"

namespace {
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = g_ascii_toupper(c);
  return out;
}

// One content line, unfolded: "group.NAME;PARAM=x;PARAM:value".
struct Property {
  std::string name;  // upper case, without the group
  bool quotedPrintable = false;
  std::string charset;  // upper case; empty for UTF-8
  std::string_view value;
};

// The properties the reader uses; the others are passed over before their parameters are read.
bool used(const std::string& name) {
  return name == "BEGIN" || name == "END" || name == "N" || name == "FN" || name == "EMAIL" || name == "AGENT";
}

std::optional<Property> parseLine(std::string_view line) {
  // The value starts after the first colon outside double quotes.
  bool quoted = false;
  std::size_t colon = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view head = line.substr(0, colon);
  std::size_t end = head.find(';');
  std::string_view name = head.substr(0, end);
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
  Property property;
  property.name = upper(name);
  if (!used(property.name)) return std::nullopt;
  property.value = line.substr(colon + 1);
  while (end < head.size()) {
    const std::size_t start = end + 1;
    end = std::min(head.find(';', start), head.size());
    const std::string part = upper(head.substr(start, end - start));
    if (part == "QUOTED-PRINTABLE" || part == "ENCODING=QUOTED-PRINTABLE") {
      property.quotedPrintable = true;
    } else if (part.rfind("CHARSET=", 0) == 0) {
      property.charset = part.substr(8);
      if (property.charset == "UTF-8") property.charset.clear();
    }
  }
  return property;
}

std::string decodeQuotedPrintable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=' && i + 2 < text.size() && g_ascii_isxdigit(text[i + 1]) && g_ascii_isxdigit(text[i + 2])) {
      out += static_cast<char>(g_ascii_xdigit_value(text[i + 1]) * 16 + g_ascii_xdigit_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The value as valid UTF-8, whatever character set the card named. A value that names none and is not
// UTF-8 was written in the exporter's 8-bit code page: Windows-1252, of which Latin-1 is nearly all.
std::string toUTF8(const std::string& text, const std::string& charset) {
  if (!charset.empty()) {
    if (auto out = UTF8::fromCharset(text, charset)) return *out;
  }
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  if (charset.empty()) {
    if (auto out = UTF8::fromCharset(text, "WINDOWS-1252")) return *out;
  }
  std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())),
                                                  g_free);
  return valid.get();
}

// The value's components split at unescaped `;` (unless `split` is false), with the escapes
// \\ \, \; \n undone.
std::vector<std::string> components(const std::string& value, bool split = true) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      parts.back() += next == 'n' || next == 'N' ? '\n' : next;
    } else if (c == ';' && split) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::string trimmed(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return "";
  return std::string(text.substr(begin, text.find_last_not_of(" \t") - begin + 1));
}

// Whether the line's parameters (before its first colon) name the quoted-printable encoding.
bool isQuotedPrintable(std::string_view line) {
  const std::string_view head = line.substr(0, line.find(':'));
  constexpr std::string_view kName = "QUOTED-PRINTABLE";
  return std::search(head.begin(), head.end(), kName.begin(), kName.end(), [](char a, char b) {
           return g_ascii_toupper(a) == b;
         }) != head.end();
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text's lines: each ends in CRLF, LF or a lone CR (old Mac exports), and loses a byte-order mark
// at its start (files joined together carry one at each seam).
std::vector<std::string_view> physicalLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    while (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) line.remove_prefix(kByteOrderMark.size());
    lines.push_back(line);
  }
  return lines;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && upper(text.substr(0, prefix.size())) == prefix;
}

// The text's content lines with folding undone: a line break followed by a blank or tab continues
// the line. In 3.0 and 4.0 the blank goes with the break; 2.1 folds the RFC 822 way, where it stays.
// In a quoted-printable value, a line ending in "=" continues on the next.
std::vector<std::string> unfold(std::string_view text) {
  std::vector<std::string> lines;
  std::string current;
  bool quotedPrintable = false, softBreak = false, version21 = false;
  for (std::string_view line : physicalLines(text)) {
    if (softBreak) {
      current.append(line);
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      current.append(version21 ? line : line.substr(1));
    } else {
      if (!current.empty()) lines.push_back(std::move(current));
      current = std::string(line);
      quotedPrintable = isQuotedPrintable(current);
      if (startsWithNoCase(current, "BEGIN:VCARD")) version21 = false;
      if (startsWithNoCase(current, "VERSION:")) version21 = trimmed(current.substr(8)) == "2.1";
    }
    softBreak = quotedPrintable && !current.empty() && current.back() == '=';
    if (softBreak) current.pop_back();
  }
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

// The file's text as UTF-8: files with a UTF-16 byte-order mark (as some Windows exporters write them)
// are converted; anything else is read as it is.
std::string decodedFile(std::string_view text) {
  const bool littleEndian = text.substr(0, 2) == "\xFF\xFE", bigEndian = text.substr(0, 2) == "\xFE\xFF";
  if (!littleEndian && !bigEndian) return std::string(text);
  return UTF8::fromCharset(text.substr(2), littleEndian ? "UTF-16LE" : "UTF-16BE").value_or("");
}
}  // namespace

VCardReader::Result VCardReader::read(std::string_view fileText) {
  Result result;
  std::optional<ABPerson> card;
  std::string formattedName;
  bool hasName = false;
  // A 2.1 AGENT holds a whole card of its own, on the lines after "AGENT:" (or on its own line): that
  // card describes someone else and is passed over to its END.
  bool agentFollows = false;
  int agentDepth = 0;
  for (const std::string& line : unfold(decodedFile(fileText))) {
    auto property = parseLine(line);
    if (!property) continue;
    const std::string& name = property->name;
    const std::string value = upper(trimmed(property->value));
    const bool begins = name == "BEGIN" && value == "VCARD", ends = name == "END" && value == "VCARD";
    if (agentDepth > 0) {
      agentDepth += begins ? 1 : ends ? -1 : 0;
      continue;
    }
    if (card && name == "AGENT") {
      agentFollows = value.empty();
      if (value == "BEGIN:VCARD") agentDepth = 1;
      continue;
    }
    if (std::exchange(agentFollows, false) && begins) {
      agentDepth = 1;
      continue;
    }
    if (begins) {
      result.isVCard = true;
      card.emplace();
      formattedName.clear();
      hasName = false;
      continue;
    }
    if (!card) continue;
    if (ends) {
      // A card with neither name in N goes by its formatted name.
      if (!hasName) card->firstName = formattedName;
      result.people.push_back(std::move(*card));
      card.reset();
      continue;
    }
    std::string raw = property->quotedPrintable ? decodeQuotedPrintable(property->value) : std::string(property->value);
    raw = toUTF8(raw, property->charset);
    if (property->name == "N") {
      const auto parts = components(raw);
      card->lastName = trimmed(parts[0]);
      if (parts.size() > 1) card->firstName = trimmed(parts[1]);
      hasName = !card->lastName.empty() || !card->firstName.empty();
    } else if (property->name == "FN") {
      formattedName = trimmed(components(raw, false)[0]);
    } else if (property->name == "EMAIL") {
      const std::string address = trimmed(components(raw, false)[0]);
      if (!address.empty()) card->emails.push_back(address);
    }
  }
  return result;
}
