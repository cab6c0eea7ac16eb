#include "foundation/NSBundle.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include "foundation/LaunchContext.h"

namespace {
namespace fs = std::filesystem;

// Where the bundle may be, in order: $KVORRA_BUNDLE, else beside the program: ../share/kvorra once
// installed, bundle/ in the build folder.
std::vector<std::string> bundlePlaces() {
  if (const char* chosen = std::getenv("KVORRA_BUNDLE"); chosen && *chosen) return {chosen};
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {"bundle"};
  return {(program.parent_path().parent_path() / "share" / "kvorra").string(), (program.parent_path() / "bundle").string()};
}
}  // namespace

// The first place that has an Info.plist, else the last.
NSBundle::NSBundle() : places_(bundlePlaces()) {
  std::error_code ec;
  const auto found = std::find_if(places_.begin(), places_.end(), [&](const std::string& place) {
    return fs::is_regular_file(fs::path(place) / "Info.plist", ec);
  });
  resourcePath_ = found != places_.end() ? *found : places_.back();
}

NSBundle& NSBundle::mainBundle() { return LaunchContext::current().part<NSBundle>(); }

std::string NSBundle::missingReason() const {
  std::lock_guard lock(mutex_);
  std::string places;
  for (const auto& place : places_) places += (places.empty() ? "" : " or ") + place;
  return "no application bundle in " + places + " (Info.plist or fonts/fonts.conf is missing)";
}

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
  places_ = {resourcePath_};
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
