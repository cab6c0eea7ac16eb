#include "foundation/NSBundle.h"
#include <filesystem>

NSBundle& NSBundle::mainBundle() {
  static NSBundle bundle(KVORRA_BUNDLE_DIR);
  return bundle;
}

std::string NSBundle::resourcePath() const {
  std::lock_guard lock(mutex_);
  return resourcePath_;
}

void NSBundle::setResourcePath(std::string path) {
  std::lock_guard lock(mutex_);
  resourcePath_ = std::move(path);
  info_.reset();
}

std::optional<std::string> NSBundle::pathForResource(const std::string& name, const std::string& type) const {
  if (name.empty()) return std::nullopt;
  std::string file = type.empty() ? name : name + "." + type;
  std::filesystem::path path = std::filesystem::path(resourcePath()) / file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  return path.string();
}

const PropertyList& NSBundle::infoDictionary() const {
  std::lock_guard lock(mutex_);
  if (!info_) {
    info_ = PropertyList::dictionaryWithContentsOfFile(resourcePath_ + "/Info.plist").value_or(PropertyList());
  }
  return *info_;
}

std::string NSBundle::bundleIdentifier() const {
  const auto* identifier = objectForInfoDictionaryKey("CFBundleIdentifier");
  return identifier && identifier->string() ? *identifier->string() : std::string();
}

const PropertyList* NSBundle::objectForInfoDictionaryKey(const std::string& key) const {
  return infoDictionary().objectForKey(key);
}
