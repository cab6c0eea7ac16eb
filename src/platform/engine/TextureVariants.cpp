#include "engine/TextureVariants.h"
#include <cairo.h>
#include <algorithm>
#include <cmath>
#include "graphics/ImageBitmap.h"

std::shared_ptr<UIImage> TextureVariants::turned(const UIImage& image, const CGAffineTransform& turn) {
  const int width = image.bitmap()->width(), height = image.bitmap()->height();
  const bool swaps = turn.a == 0;
  cairo_surface_t* target =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, swaps ? height : width, swaps ? width : height);
  cairo_t* cr = cairo_create(target);
  // The turn moves the image into the negative quadrant along each negative axis: shift it back.
  const double shiftX = (turn.a < 0 ? width : 0) + (turn.c < 0 ? height : 0);
  const double shiftY = (turn.b < 0 ? width : 0) + (turn.d < 0 ? height : 0);
  cairo_matrix_t matrix{turn.a, turn.b, turn.c, turn.d, shiftX, shiftY};
  cairo_transform(cr, &matrix);
  cairo_set_source_surface(cr, image.bitmap()->surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);  // whole pixels: exact
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return UIImage::imageWithBitmap(std::make_shared<ImageBitmap>(target), image.name());
}

std::vector<std::uint32_t> TextureVariants::tintedPixels(const UIImage& image, int size, const UIColor& color) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  if (size <= 0) return pixels;
  cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                CAIRO_FORMAT_ARGB32, size, size, size * 4);
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, static_cast<double>(size) / image.bitmap()->width(),
              static_cast<double>(size) / image.bitmap()->height());
  cairo_set_source_surface(cr, image.bitmap()->surface(), 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_finish(target);
  cairo_surface_destroy(target);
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
