#include "engine/Animation.h"
#include "engine/TextureCache.h"

void Animation::addFrameWithFilename(const std::string& fileName) {
  frames_.push_back(TextureCache::sharedTextureCache().addImage(fileName));
}
