#include "services/PhotoLibrary.h"
#include <glib.h>
#include <algorithm>
#include <cctype>
#include "foundation/LaunchContext.h"
#include "foundation/Settings.h"

namespace {
bool isPictureName(const std::string& name) {
  const auto dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string ending = name.substr(dot + 1);
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
  return ending == "png" || ending == "jpg" || ending == "jpeg" || ending == "gif";
}

// A file name as it is shown: names that are not UTF-8 (old cameras and archives leave Latin-1
// bytes) in GLib's display form, so that every text made of them is valid.
std::string displayName(const std::string& name) {
  char* shown = g_filename_display_name(name.c_str());
  std::string result = shown;
  g_free(shown);
  return result;
}
}  // namespace

std::shared_ptr<PhotoLibrary> PhotoLibrary::shared() { return LaunchContext::current().shared<PhotoLibrary>(); }

std::string PhotoLibrary::folder() const {
  {
    std::lock_guard lock(mutex_);
    if (folder_) return *folder_;
  }
  const std::string setting = Settings::shared().string("photos.folder");
  if (!setting.empty()) return setting;
  const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
  return pictures ? pictures : "";
}

void PhotoLibrary::setFolder(std::optional<std::string> folder) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
}

std::vector<PhotoLibrary::Photo> PhotoLibrary::photos() const {
  std::vector<Photo> found;
  const std::string dir = folder();
  if (dir.empty()) return found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    std::error_code entryError;
    if (!entry.is_regular_file(entryError)) continue;
    const std::string name = entry.path().filename().string();
    if (!isPictureName(name)) continue;
    const auto modified = entry.last_write_time(entryError);
    if (entryError) continue;
    found.push_back({entry.path().string(), displayName(name), modified});
  }
  std::sort(found.begin(), found.end(), [](const Photo& a, const Photo& b) {
    return a.modified != b.modified ? a.modified > b.modified : a.name < b.name;
  });
  return found;
}

std::shared_ptr<UIImage> PhotoLibrary::cachedThumbnail(const Photo& photo) const {
  std::lock_guard lock(mutex_);
  auto it = thumbnails_.find(photo.path);
  return it != thumbnails_.end() && it->second.first == photo.modified ? it->second.second : nullptr;
}

void PhotoLibrary::cacheThumbnail(const Photo& photo, std::shared_ptr<UIImage> thumbnail) {
  std::lock_guard lock(mutex_);
  thumbnails_[photo.path] = {photo.modified, std::move(thumbnail)};
}
