#include "foundation/NSBundle.h"
#include <cstdlib>
#include <filesystem>
#include "foundation/LaunchContext.h"

namespace {
namespace fs = std::filesystem;

// $KVORRA_BUNDLE, else beside the program: ../share/kvorra once installed, bundle/ in the build folder.
std::string locateBundle() {
  if (const char* chosen = std::getenv("KVORRA_BUNDLE"); chosen && *chosen) return chosen;
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "bundle";
  const fs::path installed = program.parent_path().parent_path() / "share" / "kvorra";
  if (fs::is_regular_file(installed / "Info.plist", ec)) return installed.string();
  return (program.parent_path() / "bundle").string();
}
}  // namespace

NSBundle::NSBundle() : resourcePath_(locateBundle()) {}

NSBundle& NSBundle::mainBundle() { return LaunchContext::current().part<NSBundle>(); }

bool NSBundle::isComplete() const {
  std::error_code ec;
  const fs::path root = resourcePath();
  return fs::is_regular_file(root / "Info.plist", ec) && fs::is_regular_file(root / "fonts" / "fonts.conf", ec);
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
  // A name read from a list (a house ad's picture) never leads out of the bundle.
  const auto file = std::filesystem::path(type.empty() ? name : name + "." + type).lexically_normal();
  if (file.is_absolute() || file.empty() || *file.begin() == "..") return std::nullopt;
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
