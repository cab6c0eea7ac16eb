#include "engine/TextureVariants.h"
#include <algorithm>
#include <cmath>
#include "graphics/ImageBitmap.h"

std::shared_ptr<UIImage> TextureVariants::turned(const UIImage& image, const CGAffineTransform& turn) {
  return UIImage::imageWithBitmap(image.bitmap()->turned(turn), image.name());
}

std::vector<std::uint32_t> TextureVariants::tintedPixels(const UIImage& image, int size, const UIColor& color) {
  std::vector<std::uint32_t> pixels = image.bitmap()->scaledPixels(size, size);
  // Premultiplied: scaling every channel by the colour (and the alpha by its alpha) is the tint.
  const auto factor = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256)); };
  const std::uint32_t r = factor(color.red * color.alpha), g = factor(color.green * color.alpha),
                      b = factor(color.blue * color.alpha), a = factor(color.alpha);
  for (auto& p : pixels) {
    p = ((p >> 24) * a >> 8) << 24 | (((p >> 16) & 0xff) * r >> 8) << 16 | (((p >> 8) & 0xff) * g >> 8) << 8 |
        ((p & 0xff) * b >> 8);
  }
  return pixels;
}
