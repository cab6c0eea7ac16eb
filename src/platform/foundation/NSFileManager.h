// Files and folders of the application's home. Every operation reports failure by its result; an
// unwritable folder never throws.
#pragma once
#include <optional>
#include <string>
#include <string_view>

class NSFileManager {
 public:
  static NSFileManager& defaultManager();

  bool fileExistsAtPath(const std::string& path) const;
  // Replaces the file with `contents` atomically (a temporary file, then a rename).
  bool createFileAtPath(const std::string& path, std::string_view contents = {}) const;
  bool removeItemAtPath(const std::string& path) const;
  std::optional<std::string> contentsAtPath(const std::string& path) const;
  // Writes `contents` to `path`, in place or atomically.
  bool writeFile(const std::string& path, std::string_view contents, bool atomically) const;
  bool createDirectoryAtPath(const std::string& path) const;  // with the missing parents
};
