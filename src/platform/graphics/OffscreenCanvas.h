// A picture drawn ahead through a Canvas, at a given number of pixels per point, to be drawn again
// and again as a UIImage (a view whose content is costly to draw keeps it).
#pragma once
#include <memory>
#include "graphics/Canvas.h"

class CairoCanvas;
class UIImage;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class OffscreenCanvas {
 public:
  // A clear picture of `size` points at `scale` pixels per point.
  OffscreenCanvas(CGSize size, CGFloat scale);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  // Draws in points.
  Canvas& canvas();
  // What has been drawn; the image's size is in pixels, so draw it into a rectangle of `size` points.
  std::shared_ptr<UIImage> image();

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::unique_ptr<CairoCanvas> canvas_;
};
