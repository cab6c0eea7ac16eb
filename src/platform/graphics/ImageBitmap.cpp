#include "graphics/ImageBitmap.h"
#include <cairo.h>

ImageBitmap::ImageBitmap(cairo_surface_t* surface) : surface_(surface) {
  if (cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_ARGB32) return;
  // One pixel format everywhere, so that the engine and tests can read pixels the same way.
  cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface_),
                                                     cairo_image_surface_get_height(surface_));
  cairo_t* cr = cairo_create(argb);
  cairo_set_source_surface(cr, surface_, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface_);
  surface_ = argb;
}

ImageBitmap::~ImageBitmap() { cairo_surface_destroy(surface_); }

std::shared_ptr<ImageBitmap> ImageBitmap::fromPNG(const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return std::make_shared<ImageBitmap>(surface);
}

std::shared_ptr<ImageBitmap> ImageBitmap::overPixels(std::uint32_t* pixels, int width, int height) {
  return std::make_shared<ImageBitmap>(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                           CAIRO_FORMAT_ARGB32, width, height, width * 4));
}

std::shared_ptr<ImageBitmap> ImageBitmap::turned(const CGAffineTransform& turn) const {
  const int w = width(), h = height();
  const bool swaps = turn.a == 0;
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, swaps ? h : w, swaps ? w : h);
  cairo_t* cr = cairo_create(target);
  // The turn moves the image into the negative quadrant along each negative axis: shift it back.
  const double shiftX = (turn.a < 0 ? w : 0) + (turn.c < 0 ? h : 0);
  const double shiftY = (turn.b < 0 ? w : 0) + (turn.d < 0 ? h : 0);
  cairo_matrix_t matrix{turn.a, turn.b, turn.c, turn.d, shiftX, shiftY};
  cairo_transform(cr, &matrix);
  cairo_set_source_surface(cr, surface_, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return std::make_shared<ImageBitmap>(target);
}

std::vector<std::uint32_t> ImageBitmap::scaledPixels(int width, int height) const {
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, static_cast<double>(width) / this->width(), static_cast<double>(height) / this->height());
  cairo_set_source_surface(cr, surface_, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_finish(target);
  cairo_surface_destroy(target);
  return pixels;
}

int ImageBitmap::width() const { return cairo_image_surface_get_width(surface_); }
int ImageBitmap::height() const { return cairo_image_surface_get_height(surface_); }
