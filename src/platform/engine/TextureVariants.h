// Copies of a texture made once and drawn many times, so that frames draw images without turning
// or tinting them: a copy turned to the view's orientation, and a scaled, tinted copy's pixels for
// the particle points.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "graphics/Geometry.h"
#include "graphics/UIColor.h"
#include "graphics/UIImage.h"

class TextureVariants {
 public:
  // `image` as it shows under the unit transform `turn` (each of a, b, c, d is -1, 0 or 1, one
  // quarter turn and/or mirror), moved so that it starts at (0, 0).
  static std::shared_ptr<UIImage> turned(const UIImage& image, const CGAffineTransform& turn);

  // `image` scaled to size x size pixels, multiplied by `color` (alpha included), as premultiplied
  // ARGB pixels row by row.
  static std::vector<std::uint32_t> tintedPixels(const UIImage& image, int size, const UIColor& color);
};
