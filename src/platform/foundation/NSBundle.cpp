#include "foundation/NSBundle.h"
#include <filesystem>

NSBundle& NSBundle::mainBundle() {
  static NSBundle bundle = [] {
    NSBundle b;
    b.resourcePath_ = KVORRA_BUNDLE_DIR;
    return b;
  }();
  return bundle;
}

std::optional<std::string> NSBundle::pathForResource(const std::string& name, const std::string& type) const {
  if (name.empty()) return std::nullopt;
  std::string file = type.empty() ? name : name + "." + type;
  std::filesystem::path path = std::filesystem::path(resourcePath_) / file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  return path.string();
}
