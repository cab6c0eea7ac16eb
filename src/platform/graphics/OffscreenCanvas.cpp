#include "graphics/OffscreenCanvas.h"
#include <cairo.h>
#include <cmath>
#include "graphics/CairoCanvas.h"
#include "graphics/ImageBitmap.h"
#include "graphics/UIImage.h"

OffscreenCanvas::OffscreenCanvas(CGSize size, CGFloat scale)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(size.width * scale)),
                                          static_cast<int>(std::ceil(size.height * scale)))),
      cr_(cairo_create(surface_)) {
  cairo_scale(cr_, scale, scale);
  canvas_ = std::make_unique<CairoCanvas>(cr_);
}

OffscreenCanvas::~OffscreenCanvas() {
  canvas_.reset();
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

Canvas& OffscreenCanvas::canvas() { return *canvas_; }

std::shared_ptr<UIImage> OffscreenCanvas::image() {
  cairo_surface_flush(surface_);
  return UIImage::imageWithBitmap(std::make_shared<ImageBitmap>(cairo_surface_reference(surface_)), "");
}
