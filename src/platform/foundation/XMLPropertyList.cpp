#include "foundation/XMLPropertyList.h"
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include "foundation/UTF8.h"

namespace {
constexpr std::int64_t kDaysFrom1970To2001 = 11323;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// "YYYY-MM-DDTHH:MM:SSZ" as seconds since 2001.
std::optional<double> parseDate(std::string_view s) {
  unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
  auto num = [&](std::size_t at, std::size_t n, unsigned& out) {
    if (at + n > s.size()) return false;
    for (std::size_t i = at; i < at + n; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      out = out * 10 + (s[i] - '0');
    }
    return true;
  };
  if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != 'Z')
    return std::nullopt;
  if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) || !num(17, 2, se))
    return std::nullopt;
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59) return std::nullopt;
  static constexpr unsigned kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
  if (d > kMonthDays[mo - 1] + (mo == 2 && leap)) return std::nullopt;
  const std::int64_t days = daysFromCivil(y, mo, d);
  return static_cast<double>((days - kDaysFrom1970To2001) * 86400 + h * 3600 + mi * 60 + se);
}

std::optional<PropertyList::Data> decodeBase64(std::string_view s) {
  PropertyList::Data out;
  std::uint32_t bits = 0;
  int count = 0, padding = 0;
  for (char c : s) {
    if (isSpace(c)) continue;
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else if (c == '=') v = -1;
    else return std::nullopt;
    if (v < 0) {
      ++padding;
      v = 0;
    } else if (padding > 0) {
      return std::nullopt;  // data after the padding
    }
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    if (++count == 4) {
      out.push_back(static_cast<std::uint8_t>(bits >> 16));
      if (padding < 2) out.push_back(static_cast<std::uint8_t>(bits >> 8));
      if (padding < 1) out.push_back(static_cast<std::uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  if (count != 0 || padding > 2) return std::nullopt;
  return out;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  std::optional<PropertyList> document() {
    if (s_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
    skipMisc();
    if (!at("<plist")) return std::nullopt;
    auto tag = openTag();
    if (!tag || tag->empty) return std::nullopt;
    auto value = element(0);
    if (!value || !closeTag("plist")) return std::nullopt;
    skipMisc();
    if (pos_ != s_.size()) return std::nullopt;
    return value;
  }

 private:
  struct Tag {
    std::string_view name;
    bool empty = false;  // <name/>
  };

  bool at(std::string_view prefix) const { return s_.substr(pos_).starts_with(prefix); }

  bool skipPast(std::string_view end) {
    const auto found = s_.find(end, pos_);
    if (found == std::string_view::npos) return false;
    pos_ = found + end.size();
    return true;
  }

  void skipSpace() {
    while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
  }

  // Blanks, comments, the XML declaration and the document type.
  void skipMisc() {
    for (;;) {
      skipSpace();
      if (at("<!--")) {
        if (!skipPast("-->")) return;
      } else if (at("<?")) {
        if (!skipPast("?>")) return;
      } else if (at("<!DOCTYPE")) {
        const auto close = s_.find('>', pos_), subset = s_.find('[', pos_);
        if (!(subset < close ? skipPast("]>") : skipPast(">"))) return;
      } else {
        return;
      }
    }
  }

  std::optional<Tag> openTag() {
    if (!at("<")) return std::nullopt;
    const std::size_t start = ++pos_;
    while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    Tag tag{s_.substr(start, pos_ - start)};
    if (tag.name.empty()) return std::nullopt;
    char quote = 0;
    for (; pos_ < s_.size(); ++pos_) {
      const char c = s_[pos_];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        tag.empty = s_[pos_ - 1] == '/';
        ++pos_;
        return tag;
      }
    }
    return std::nullopt;
  }

  bool closeTag(std::string_view name) {
    skipMisc();
    if (!at("</") || s_.substr(pos_ + 2, name.size()) != name) return false;
    pos_ += 2 + name.size();
    skipSpace();
    if (!at(">")) return false;
    ++pos_;
    return true;
  }

  // Character data up to the next tag, entities and CDATA sections decoded.
  std::optional<std::string> text() {
    std::string out;
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (at("<![CDATA[")) {
        const auto end = s_.find("]]>", pos_ + 9);
        if (end == std::string_view::npos) return std::nullopt;
        out.append(s_.substr(pos_ + 9, end - pos_ - 9));
        pos_ = end + 3;
      } else if (c == '<') {
        break;
      } else if (c == '&') {
        const auto end = s_.find(';', pos_);
        if (end == std::string_view::npos || end - pos_ > 10) return std::nullopt;
        const std::string_view name = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
          const bool hex = name[1] == 'x';
          std::uint32_t code = 0;
          const auto digits = name.substr(hex ? 2 : 1);
          const auto [end2, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
          if (ec != std::errc() || end2 != digits.data() + digits.size() || code > 0x10FFFF) return std::nullopt;
          UTF8::append(out, code);
        } else {
          return std::nullopt;
        }
      } else {
        out += c;
        ++pos_;
      }
    }
    if (!PropertyList::isValidText(out)) return std::nullopt;
    return out;
  }

  // The text of an element whose start tag has been read, through its end tag.
  std::optional<std::string> content(const Tag& tag) {
    if (tag.empty) return std::string();
    auto value = text();
    if (!value || !closeTag(tag.name)) return std::nullopt;
    return value;
  }

  std::optional<PropertyList> element(int depth) {
    if (depth > PropertyList::kMaxDepth || ++values_ > PropertyList::kMaxValues) return std::nullopt;
    skipMisc();
    auto tag = openTag();
    if (!tag) return std::nullopt;
    const std::string_view name = tag->name;
    if (name == "dict") {
      PropertyList::Dictionary dict;
      if (tag->empty) return PropertyList(std::move(dict));
      for (;;) {
        skipMisc();
        if (at("</")) break;
        auto keyTag = openTag();
        if (!keyTag || keyTag->name != "key") return std::nullopt;
        auto key = content(*keyTag);
        if (!key) return std::nullopt;
        auto item = element(depth + 1);
        if (!item) return std::nullopt;
        dict.insert_or_assign(std::move(*key), std::move(*item));
      }
      if (!closeTag("dict")) return std::nullopt;
      // A keyed archive's object reference, as the writer below spells a UID.
      if (dict.size() == 1 && dict.begin()->first == "CF$UID") {
        const auto& number = dict.begin()->second;
        if (number.type() == PropertyList::Type::Integer && number.integerValue() >= 0) {
          return PropertyList(PropertyList::Uid{static_cast<std::uint64_t>(number.integerValue())});
        }
      }
      return PropertyList(std::move(dict));
    }
    if (name == "array") {
      PropertyList::Array array;
      if (tag->empty) return PropertyList(std::move(array));
      for (;;) {
        skipMisc();
        if (at("</")) break;
        auto item = element(depth + 1);
        if (!item) return std::nullopt;
        array.push_back(std::move(*item));
      }
      if (!closeTag("array")) return std::nullopt;
      return PropertyList(std::move(array));
    }
    if (name == "true" || name == "false") {
      if (!tag->empty && !closeTag(name)) return std::nullopt;
      return PropertyList(name == "true");
    }
    auto body = content(*tag);
    if (!body) return std::nullopt;
    if (name == "string") return PropertyList(std::move(*body));
    const std::string_view value = trimmed(*body);
    if (name == "integer") {
      // Exact over the 64-bit signed range; anything else is refused rather than changed.
      std::int64_t v = 0;
      const char* begin = value.data() + (value.starts_with("+") && !value.starts_with("+-") ? 1 : 0);
      const auto [end, ec] = std::from_chars(begin, value.data() + value.size(), v);
      if (value.empty() || ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
      return PropertyList(v);
    }
    if (name == "real") {
      const std::string copy(value);
      char* end = nullptr;
      const double v = std::strtod(copy.c_str(), &end);
      if (copy.empty() || end != copy.c_str() + copy.size()) return std::nullopt;
      return PropertyList(v);
    }
    if (name == "date") {
      auto since2001 = parseDate(value);
      if (!since2001) return std::nullopt;
      return PropertyList(NSDate::dateWithTimeIntervalSinceReferenceDate(*since2001));
    }
    if (name == "data") {
      auto bytes = decodeBase64(value);
      if (!bytes) return std::nullopt;
      return PropertyList(std::move(*bytes));
    }
    return std::nullopt;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::size_t values_ = 0;
};

void escape(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '\r': out += "&#13;"; break;  // a raw one would read back as a line feed
      default: out += c;
    }
  }
}

std::string encodeBase64(const PropertyList::Data& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[n >> 18];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

std::string formatDate(const NSDate& date) {
  const auto seconds = static_cast<std::int64_t>(std::floor(date.timeIntervalSinceReferenceDate())) +
                       kDaysFrom1970To2001 * 86400;
  std::int64_t days = seconds / 86400, rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  std::int64_t y;
  unsigned m, d;
  civilFromDays(days, y, m, d);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(y), m, d,
                static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                static_cast<long long>(rest % 60));
  return buffer;
}

std::string formatReal(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "+infinity" : "-infinity";
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

void writeValue(std::string& out, const PropertyList& value, int depth) {
  const std::string indent(depth, '\t');
  out += indent;
  switch (value.type()) {
    case PropertyList::Type::Dictionary:
      if (value.dictionary()->empty()) {
        out += "<dict/>\n";
        return;
      }
      out += "<dict>\n";
      for (const auto& [key, item] : *value.dictionary()) {
        out += indent + "\t<key>";
        escape(out, key);
        out += "</key>\n";
        writeValue(out, item, depth + 1);
      }
      out += indent + "</dict>\n";
      return;
    case PropertyList::Type::Array:
      if (value.array()->empty()) {
        out += "<array/>\n";
        return;
      }
      out += "<array>\n";
      for (const auto& item : *value.array()) writeValue(out, item, depth + 1);
      out += indent + "</array>\n";
      return;
    case PropertyList::Type::String:
      out += "<string>";
      escape(out, *value.string());
      out += "</string>\n";
      return;
    case PropertyList::Type::Integer:
      out += "<integer>" + std::to_string(value.integerValue()) + "</integer>\n";
      return;
    case PropertyList::Type::Real:
      out += "<real>" + formatReal(value.doubleValue()) + "</real>\n";
      return;
    case PropertyList::Type::Boolean:
      out += value.boolValue() ? "<true/>\n" : "<false/>\n";
      return;
    case PropertyList::Type::Date:
      out += "<date>" + formatDate(*value.date()) + "</date>\n";
      return;
    case PropertyList::Type::Data:
      out += "<data>" + encodeBase64(*value.data()) + "</data>\n";
      return;
    case PropertyList::Type::Uid:
      // XML has no UID type; the keyed-archive convention writes it as a dictionary.
      out += "<dict>\n" + indent + "\t<key>CF$UID</key>\n" + indent + "\t<integer>" +
             std::to_string(value.uid()->value) + "</integer>\n" + indent + "</dict>\n";
      return;
  }
}
}  // namespace

std::optional<PropertyList> XMLPropertyList::read(std::string_view text) { return Parser(text).document(); }

std::string XMLPropertyList::write(const PropertyList& value) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  writeValue(out, value, 0);
  out += "</plist>\n";
  return out;
}
