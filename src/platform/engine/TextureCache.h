// The engine's shared textures: images by bundle file name, loaded and kept once for the engine and
// UIImage::imageNamed alike.
#pragma once
#include <memory>
#include <string>
#include "graphics/UIImage.h"

class TextureCache {
 public:
  static TextureCache& sharedTextureCache();
  // The image of bundle file `fileName`; null when it is missing or unreadable.
  std::shared_ptr<UIImage> addImage(const std::string& fileName);

 private:
  friend class LaunchContext;
  TextureCache() = default;
};
