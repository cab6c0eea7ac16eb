#include "graphics/UIImage.h"
#include "foundation/LaunchContext.h"
#include <unordered_map>
#include "foundation/NSBundle.h"
#include "graphics/ImageBitmap.h"

namespace {
// The pictures this launch has loaded, by bundle and name.
struct PictureCache {
  std::unordered_map<std::string, std::shared_ptr<UIImage>> images;
};
}  // namespace

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name) {
  // Main thread only, as on the phone. Cached by bundle and name; misses are not cached: a later
  // bundle may hold the file.
  auto& cache = LaunchContext::current().part<PictureCache>().images;
  const std::string key = NSBundle::mainBundle().resourcePath() + "/" + name;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const auto path = NSBundle::mainBundle().pathForResource(name, "");
  if (!path) return nullptr;
  std::shared_ptr<UIImage> image;
  if (int width = 0, height = 0; ImageBitmap::sizeOfPNGFile(*path, width, height)) {
    image = std::make_shared<UIImage>();
    image->unread_ = std::make_shared<Unread>();
    image->unread_->path = *path;
    image->unread_->size = CGSizeMake(static_cast<CGFloat>(width), static_cast<CGFloat>(height));
    image->name_ = name;
  } else {
    image = imageWithBitmap(ImageBitmap::fromFile(*path), name);
  }
  if (image) cache.emplace(key, image);
  return image;
}

const std::shared_ptr<ImageBitmap>& UIImage::bitmap() const {
  if (!unread_) return bitmap_;
  std::call_once(unread_->read, [&] { unread_->bitmap = ImageBitmap::fromFile(unread_->path); });
  return unread_->bitmap;
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path) {
  auto bitmap = ImageBitmap::fromFile(path);
  if (!bitmap) return nullptr;
  const auto slash = path.find_last_of('/');
  return imageWithBitmap(std::move(bitmap), slash == std::string::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<UIImage> UIImage::imageWithData(std::string_view bytes) {
  return imageWithBitmap(ImageBitmap::fromData(bytes), "");
}

std::shared_ptr<UIImage> UIImage::imageWithBitmap(std::shared_ptr<ImageBitmap> bitmap, std::string name) {
  if (!bitmap) return nullptr;
  auto image = std::make_shared<UIImage>();
  image->bitmap_ = std::move(bitmap);
  image->name_ = std::move(name);
  return image;
}

CGSize UIImage::size() const {
  if (unread_) return unread_->size;
  if (!bitmap_) return {};
  return {static_cast<CGFloat>(bitmap_->width()), static_cast<CGFloat>(bitmap_->height())};
}

std::shared_ptr<UIImage> UIImage::stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const {
  auto image = std::make_shared<UIImage>(*this);
  image->leftCap_ = std::max(0, leftCapWidth);
  image->topCap_ = std::max(0, topCapHeight);
  return image;
}

std::string UIImagePNGRepresentation(const UIImage& image) { return image.bitmap() ? image.bitmap()->pngData() : ""; }
