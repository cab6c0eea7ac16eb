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
  // Writes `contents` to `path`, in place or atomically; on failure `error` (when given) says why.
  bool writeFile(const std::string& path, std::string_view contents, bool atomically,
                 std::string* error = nullptr) const;
  // Renames the item, replacing a file already at `toPath`; on failure `error` says why.
  bool moveItemAtPath(const std::string& path, const std::string& toPath, std::string* error = nullptr) const;
  bool createDirectoryAtPath(const std::string& path) const;  // with the missing parents
};
