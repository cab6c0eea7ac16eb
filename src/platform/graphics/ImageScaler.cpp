#include "graphics/ImageScaler.h"
#include <cairo.h>
#include <algorithm>
#include <cmath>
#include "graphics/ImageBitmap.h"
#include "graphics/UIImage.h"

namespace {
// `width` x `height` pixels showing the source's region (sx, sy, sw, sh).
std::shared_ptr<UIImage> redraw(const UIImage& image, double sx, double sy, double sw, double sh, int width, int height) {
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, width / sw, height / sh);
  cairo_set_source_surface(cr, image.bitmap()->surface(), -sx, -sy);
  // GOOD averages over the shrunk area (a box filter when shrinking much), unlike BILINEAR.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, sw, sh);
  cairo_fill(cr);
  cairo_destroy(cr);
  // The padded edges carry an opaque picture's pixels on: it stays opaque.
  return UIImage::imageWithBitmap(std::make_shared<ImageBitmap>(target, image.bitmap()->isOpaque()), image.name());
}
}  // namespace

std::shared_ptr<UIImage> ImageScaler::scaledToFit(const std::shared_ptr<UIImage>& image, int maxWidth, int maxHeight) {
  if (!image || !image->bitmap()) return image;
  const int w = image->bitmap()->width(), h = image->bitmap()->height();
  if (w <= maxWidth && h <= maxHeight) return image;
  const double k = std::min(static_cast<double>(maxWidth) / w, static_cast<double>(maxHeight) / h);
  const int width = std::max(1, static_cast<int>(std::lround(w * k)));
  const int height = std::max(1, static_cast<int>(std::lround(h * k)));
  return redraw(*image, 0, 0, w, h, std::min(width, maxWidth), std::min(height, maxHeight));
}

std::shared_ptr<UIImage> ImageScaler::squareThumbnail(const UIImage& image, int side) {
  if (!image.bitmap() || side <= 0) return nullptr;
  const double w = image.bitmap()->width(), h = image.bitmap()->height();
  const double s = std::min(w, h);
  return redraw(image, (w - s) / 2, (h - s) / 2, s, s, side, side);
}

std::shared_ptr<UIImage> ImageScaler::squareThumbnailOfFile(const std::string& path, int side) {
  const auto image = UIImage::imageWithBitmap(ImageBitmap::fromFile(path, ImageBitmap::kMaxPixels, side), "");
  return image ? squareThumbnail(*image, side) : nullptr;
}
