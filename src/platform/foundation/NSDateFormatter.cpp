#include "foundation/NSDateFormatter.h"
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
// One piece of a pattern: a numeric field ('y', 'M', 'd', 'H', 'm', 's') of some width, or literal text.
struct Token {
  char field = 0;
  int width = 0;
  std::string literal;
};

bool isField(char c) { return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's'; }

// Nothing when the pattern uses a letter we do not know.
std::optional<std::vector<Token>> tokenize(const std::string& format) {
  std::vector<Token> tokens;
  auto addLiteral = [&](std::string text) {
    if (tokens.empty() || tokens.back().field) tokens.push_back({});
    tokens.back().literal += text;
  };
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '\'') {
      if (i + 1 < format.size() && format[i + 1] == '\'') {
        addLiteral("'");
        i += 2;
        continue;
      }
      // Quoted text runs to the next lone quote; a doubled quote inside it is one quote.
      std::string quoted;
      for (++i; i < format.size(); ++i) {
        if (format[i] != '\'') {
          quoted += format[i];
        } else if (i + 1 < format.size() && format[i + 1] == '\'') {
          quoted += format[i++];
        } else {
          ++i;
          break;
        }
      }
      addLiteral(quoted);
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      if (!isField(c)) return std::nullopt;
      std::size_t j = i;
      while (j < format.size() && format[j] == c) ++j;
      tokens.push_back({c, static_cast<int>(j - i), {}});
      i = j;
    } else {
      addLiteral(std::string(1, c));
      ++i;
    }
  }
  return tokens;
}

int currentLocalYear() {
  const std::time_t now = static_cast<std::time_t>(NSDate::date().timeIntervalSince1970());
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// A two-digit year lies within the 80 years before and the 20 years after the current one.
int expandTwoDigitYear(int yy) {
  const int start = currentLocalYear() - 80;
  int year = start - start % 100 + yy;
  if (year < start) year += 100;
  return year;
}

int& fieldOf(std::tm& tm, char field) {
  switch (field) {
    case 'y':
      return tm.tm_year;
    case 'M':
      return tm.tm_mon;
    case 'd':
      return tm.tm_mday;
    case 'H':
      return tm.tm_hour;
    case 'm':
      return tm.tm_min;
    default:
      return tm.tm_sec;
  }
}
}  // namespace

void NSDateFormatter::setDateStyle(NSDateFormatterStyle style) {
  format_ = style == NSDateFormatterShortStyle ? "M/d/yy" : "";
}

std::optional<NSDate> NSDateFormatter::dateFromString(const std::string& text) const {
  const auto tokens = tokenize(format_);
  if (!tokens || tokens->empty()) return std::nullopt;
  // Calendar values as read: year, month 1-12, day, hour, minute, second.
  std::tm read{};
  read.tm_year = 2000;
  read.tm_mon = 1;
  read.tm_mday = 1;
  std::size_t pos = 0;
  for (std::size_t t = 0; t < tokens->size(); ++t) {
    const Token& token = (*tokens)[t];
    if (!token.field) {
      if (text.compare(pos, token.literal.size(), token.literal) != 0) return std::nullopt;
      pos += token.literal.size();
      continue;
    }
    // A year runs as far as its digits go unless another number follows directly.
    const bool numberFollows = t + 1 < tokens->size() && (*tokens)[t + 1].field;
    std::size_t maxDigits = 2;
    if (token.field == 'y' && token.width != 2) maxDigits = numberFollows ? 4 : 9;
    std::size_t end = pos;
    while (end < text.size() && end - pos < maxDigits && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end == pos) return std::nullopt;
    int value = std::stoi(text.substr(pos, end - pos));
    if (token.field == 'y' && token.width == 2 && end - pos == 2) value = expandTwoDigitYear(value);
    fieldOf(read, token.field) = value;
    pos = end;
  }
  if (pos != text.size()) return std::nullopt;
  if (read.tm_mon < 1 || read.tm_mon > 12 || read.tm_mday < 1 || read.tm_mday > 31 || read.tm_hour > 23 ||
      read.tm_min > 59 || read.tm_sec > 59) {
    return std::nullopt;
  }
  std::tm local = read;
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  local.tm_isdst = -1;  // let the zone's rules say whether summer time applies
  const std::time_t seconds = std::mktime(&local);
  // mktime moves impossible days (30 February) into the next month: such a text names no date.
  if (local.tm_year != read.tm_year - 1900 || local.tm_mon != read.tm_mon - 1 || local.tm_mday != read.tm_mday) {
    return std::nullopt;
  }
  return NSDate::dateWithTimeIntervalSince1970(static_cast<double>(seconds));
}

std::string NSDateFormatter::stringFromDate(const NSDate& date) const {
  const auto tokens = tokenize(format_);
  if (!tokens) return "";
  const std::time_t seconds = static_cast<std::time_t>(std::floor(date.timeIntervalSince1970()));
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return "";
  local.tm_year += 1900;
  local.tm_mon += 1;
  std::string out;
  for (const Token& token : *tokens) {
    if (!token.field) {
      out += token.literal;
      continue;
    }
    int value = fieldOf(local, token.field);
    if (token.field == 'y' && token.width == 2) value %= 100;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", token.width, value);
    out += buffer;
  }
  return out;
}
