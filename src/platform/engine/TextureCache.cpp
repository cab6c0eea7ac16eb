#include "engine/TextureCache.h"

TextureCache& TextureCache::sharedTextureCache() {
  static TextureCache cache;
  return cache;
}

// UIImage::imageNamed keeps every image it has loaded: one cache serves both.
std::shared_ptr<UIImage> TextureCache::addImage(const std::string& fileName) { return UIImage::imageNamed(fileName); }
