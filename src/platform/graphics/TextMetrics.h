// Text measurement without a canvas, for laying out labels and alerts; the canvas measures the same way.
#pragma once
#include <string>
#include "graphics/Geometry.h"
#include "graphics/UIFont.h"

class TextMetrics {
 public:
  // A font's vertical measures in points.
  struct FontMetrics {
    CGFloat ascent = 0, descent = 0, lineHeight = 0, xHeight = 0;
  };
  static FontMetrics metricsOf(const UIFont& font);

  // The size the text takes when wrapped at word boundaries into `maxWidth` (0: no wrapping).
  // "\n" always starts a new line. Main thread only.
  static CGSize sizeOf(const std::string& text, const UIFont& font, CGFloat maxWidth = 0);
};
