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

int ImageBitmap::width() const { return cairo_image_surface_get_width(surface_); }
int ImageBitmap::height() const { return cairo_image_surface_get_height(surface_); }
