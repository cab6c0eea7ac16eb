// The application's settings: hosts, identifiers, passwords, links and texts. Read from the
// bundle's settings.toml, then the user's $XDG_CONFIG_HOME/kvorra/settings.toml, then --settings FILE,
// each overriding the one before. Keys are dotted paths ("install.host").
#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Settings {
 public:
  static Settings& shared();

  // Throws SettingsError naming the file and line of a syntax error; nothing is half-loaded then.
  void load(const std::optional<std::string>& explicitFile);
  // The value, or "" when no file sets it.
  std::string string(const std::string& key) const;
  // For tests: sets one value as if a file had.
  void set(const std::string& key, const std::string& value);

 private:
  mutable std::mutex mutex_;  // read from background threads too
  std::map<std::string, std::string> values_;
};
