// The user's photo library: the pictures in one folder, newest first, and the thumbnails already
// made of them. The folder is the one the host chose (the script host's `photos DIR`), else the
// setting "photos.folder", else the XDG pictures folder as GLib reports it.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class LaunchContext;
class UIImage;

class PhotoLibrary {
 public:
  struct Photo {
    std::string path;  // the real name, to read the file by
    std::string name;  // the file name in its display form (valid UTF-8)
    std::filesystem::file_time_type modified;
  };

  // This launch's library.
  static std::shared_ptr<PhotoLibrary> shared();

  std::string folder() const;
  // Null: back to the setting and the default.
  void setFolder(std::optional<std::string> folder);
  // The folder's PNG, JPEG and GIF files (by their endings, any case), newest first; empty when the
  // folder is missing. Directories and other non-files are left out, whatever their names.
  std::vector<Photo> photos() const;

  // Any thread: a thumbnail made earlier of this photo as it is now, or null.
  std::shared_ptr<UIImage> cachedThumbnail(const Photo& photo) const;
  void cacheThumbnail(const Photo& photo, std::shared_ptr<UIImage> thumbnail);

  // A cell's 75 points at the window's finest scale, 2 pixels a point, so that the grid copies them there.
  static constexpr int kThumbnailPixels = 150;

 private:
  friend class LaunchContext;
  PhotoLibrary() = default;

  mutable std::mutex mutex_;
  std::optional<std::string> folder_;
  std::map<std::string, std::pair<std::filesystem::file_time_type, std::shared_ptr<UIImage>>> thumbnails_;
};
