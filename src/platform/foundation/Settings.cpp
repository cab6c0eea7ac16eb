#include "foundation/Settings.h"
#include "foundation/LaunchContext.h"
#include <toml++/toml.h>
#include <cstdlib>
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"

namespace {
using Values = std::map<std::string, std::string>;

std::string position(const std::string& file, const toml::source_region& where) {
  return file + ":" + std::to_string(where.begin.line) + ": ";
}

// Flattens tables into dotted keys; a value that is neither text nor an integer is an error.
void collect(const std::string& file, const toml::table& table, const std::string& prefix, Values& out) {
  for (const auto& [key, node] : table) {
    const std::string name = prefix + std::string(key.str());
    if (const auto* sub = node.as_table()) {
      collect(file, *sub, name + ".", out);
    } else if (const auto* text = node.as_string()) {
      out[name] = text->get();
    } else if (const auto* number = node.as_integer()) {
      out[name] = std::to_string(number->get());
    } else {
      throw SettingsError(position(file, node.source()) + name + " must be a string or an integer");
    }
  }
}

void readInto(const std::string& file, Values& out) {
  auto text = NSFileManager::defaultManager().contentsAtPath(file);
  if (!text) throw SettingsError(file + ": cannot be read");
  try {
    collect(file, toml::parse(*text, file), "", out);
  } catch (const toml::parse_error& error) {
    throw SettingsError(position(file, error.source()) + std::string(error.description()));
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
