#include "foundation/Settings.h"
#include "foundation/LaunchContext.h"
#include <toml++/toml.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"

namespace {
using Values = std::map<std::string, std::string>;

std::string position(const std::string& file, const toml::source_region& where) {
  return file + ":" + std::to_string(where.begin.line) + ": ";
}

constexpr std::size_t kMaxBytes = 1 << 20;
constexpr int kMaxDepth = 128;

// The line where the file nests tables deeper than kMaxDepth (dotted keys, table headers, inline
// tables and arrays), found before the TOML library builds, and recursively tears down, such a tree.
std::optional<int> tooDeepAt(std::string_view text) {
  struct Open {
    char kind;  // '{' inline table, '[' array, '=' the value of a key
    int depth;  // depth of the table, array or value
  };
  std::vector<Open> open;
  int line = 1, tableDepth = 0, keyParts = 1;
  bool header = false, lineStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '#') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if (c == '"' || c == '\'') {
      // Skip the string, counting the lines inside multi-line ones.
      const std::string quotes(3, c);
      const bool triple = text.substr(i, 3) == quotes;
      for (i += triple ? 3 : 1; i < text.size(); ++i) {
        if (text[i] == '\n') {
          if (!triple) break;
          ++line;
        } else if (c == '"' && text[i] == '\\') {
          ++i;
        } else if (text[i] == c && (!triple || text.substr(i, 3) == quotes)) {
          if (triple) i += 2;
          break;
        }
      }
      lineStart = false;
      continue;
    }
    if (c == '\n') {
      ++line;
      lineStart = true;
      if (open.size() == 1 && open.back().kind == '=') open.clear();  // a top-level value ends
      continue;
    }
    const bool atLineStart = lineStart;
    if (c != ' ' && c != '\t' && c != '\r') lineStart = false;
    int depth = 0;  // of a table, array or key path that starts here
    const bool inKey = open.empty() || open.back().kind == '{';
    if (header) {
      if (c == '.') ++keyParts;
      if (c == ']') {
        header = false;
        if (i + 1 < text.size() && text[i + 1] == ']') ++keyParts;  // an array of tables
        depth = tableDepth = keyParts;
        keyParts = 1;
      }
    } else if (inKey) {
      if (c == '[' && open.empty() && atLineStart) {
        header = true;
        keyParts = 1;
        if (i + 1 < text.size() && text[i + 1] == '[') ++i;
      } else if (c == '.') {
        ++keyParts;
      } else if (c == '=') {
        depth = (open.empty() ? tableDepth : open.back().depth) + keyParts;
        open.push_back({'=', depth});
        keyParts = 1;
      } else if (c == '}' && !open.empty()) {
        open.pop_back();
      }
    } else if (c == '{' || c == '[') {
      depth = open.back().kind == '[' ? open.back().depth + 1 : open.back().depth;
      open.push_back({c, depth});
      keyParts = 1;
    } else if (c == ']') {
      if (open.back().kind == '[') open.pop_back();
    } else if (c == ',' || c == '}') {
      if (open.back().kind == '=') open.pop_back();  // the key's value ends
      if (c == '}' && !open.empty() && open.back().kind == '{') open.pop_back();
    }
    if (depth > kMaxDepth) return line;
  }
  return std::nullopt;
}

// Settings whose values are never shown, not even in an error about their file.
constexpr std::string_view kSecretKeys[] = {"install.password"};

// The dotted key set by the statement that `line` belongs to: the table header above it and the key
// before the '=' of the nearest line at or above it that has one (blanks and quotes dropped).
std::string keyOfLine(std::string_view text, int line) {
  std::string table, key;
  std::size_t start = 0;
  for (int number = 1; number <= line && start <= text.size(); ++number) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view row = text.substr(start, end - start);
    start = end + 1;
    const std::size_t first = row.find_first_not_of(" \t");
    if (first == std::string_view::npos || row[first] == '#') continue;
    auto bare = [](std::string_view part) {
      std::string name;
      for (char c : part) {
        if (c != ' ' && c != '\t' && c != '"' && c != '\'' && c != '[' && c != ']' && c != '\r') name += c;
      }
      return name;
    };
    if (row[first] == '[') {
      table = bare(row.substr(first, row.find('#', first) - first));
      key.clear();
    } else if (const std::size_t equals = row.find('='); equals != std::string_view::npos) {
      key = bare(row.substr(first, equals - first));
    }
  }
  return table.empty() || key.empty() ? table + key : table + "." + key;
}

// Whether `key` is a secret or a table that holds one.
bool holdsSecret(const std::string& key) {
  for (std::string_view secret : kSecretKeys) {
    if (secret == key || (secret.size() > key.size() && secret.substr(0, key.size() + 1) == key + ".")) return true;
  }
  return false;
}

// Flattens tables into dotted keys, reusing one name buffer so that deep tables cost linear time;
// a value that is neither text nor an integer is an error.
void collect(const std::string& file, const toml::table& table, std::string& name, Values& out) {
  for (const auto& [key, node] : table) {
    const std::size_t length = name.size();
    name += key.str();
    if (const auto* sub = node.as_table()) {
      name += '.';
      collect(file, *sub, name, out);
    } else if (const auto* text = node.as_string()) {
      out[name] = text->get();
    } else if (const auto* number = node.as_integer()) {
      out[name] = std::to_string(number->get());
    } else {
      throw SettingsError(position(file, node.source()) + name + " must be a string or an integer");
    }
    name.resize(length);
  }
}

void readInto(const std::string& file, Values& out) {
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) > kMaxBytes && !ec) throw SettingsError(file + ": larger than 1 MB");
  auto text = NSFileManager::defaultManager().contentsAtPath(file);
  if (!text) throw SettingsError(file + ": cannot be read");
  if (auto line = tooDeepAt(*text)) {
    throw SettingsError(file + ":" + std::to_string(*line) + ": nested more than " + std::to_string(kMaxDepth) +
                        " levels deep");
  }
  try {
    std::string name;
    collect(file, toml::parse(*text, file), name, out);
  } catch (const toml::parse_error& error) {
    // The library's description may quote the value: a secret's is left out.
    const std::string key = keyOfLine(*text, static_cast<int>(error.source().begin.line));
    throw SettingsError(position(file, error.source()) +
                        (holdsSecret(key) ? key + " is not valid (its value is not shown)" : std::string(error.description())));
  }
}

std::string userFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return std::string(config) + "/kvorra/settings.toml";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/kvorra/settings.toml";
}
}  // namespace

Settings& Settings::shared() { return LaunchContext::current().part<Settings>(); }

void Settings::load(const std::optional<std::string>& explicitFile) {
  const auto& files = NSFileManager::defaultManager();
  Values values;
  const std::string bundled = NSBundle::mainBundle().resourcePath() + "/settings.toml";
  if (files.fileExistsAtPath(bundled)) readInto(bundled, values);
  const std::string user = userFile();
  if (files.fileExistsAtPath(user)) readInto(user, values);
  if (explicitFile) {
    if (!files.fileExistsAtPath(*explicitFile)) throw SettingsError(*explicitFile + ": no such file");
    readInto(*explicitFile, values);
  }
  std::lock_guard lock(mutex_);
  values_ = std::move(values);
}

std::string Settings::string(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

void Settings::set(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
}
