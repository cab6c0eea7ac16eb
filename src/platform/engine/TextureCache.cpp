#include "engine/TextureCache.h"
#include "foundation/LaunchContext.h"

TextureCache& TextureCache::sharedTextureCache() { return LaunchContext::current().part<TextureCache>(); }

// UIImage::imageNamed keeps every image it has loaded: one cache serves both.
std::shared_ptr<UIImage> TextureCache::addImage(const std::string& fileName) { return UIImage::imageNamed(fileName); }
