// The composed screen: one frame drawn into one image of width*scale x height*scale pixels.
// Pixels are 32-bit premultiplied ARGB in native byte order (SDL_PIXELFORMAT_ARGB8888 on little-endian).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "graphics/CairoCanvas.h"
#include "graphics/Geometry.h"
#include "graphics/UIColor.h"

typedef struct _cairo_surface cairo_surface_t;

class FrameBuffer {
 public:
  explicit FrameBuffer(int width = 320, int height = 480, int scale = 1);
  ~FrameBuffer();
  FrameBuffer(const FrameBuffer&) = delete;
  FrameBuffer& operator=(const FrameBuffer&) = delete;

  // Clears to black and lets `draw` paint the frame, in points. The clear is left out where the
  // drawing covers the frame with opaque paint first.
  void compose(const std::function<void(Canvas& canvas)>& draw);
  // The same within `areas` (in points) only: the rest keeps the last frame's pixels. Nothing is
  // drawn when no area has any pixel.
  void composeWithin(const std::vector<CGRect>& areas, const std::function<void(Canvas& canvas)>& draw);
  // The device pixels the last compose drew (the whole frame, or its areas), and how many composes
  // there have been: a copy of the frame that has every compose before the last needs only those.
  const std::vector<CairoCanvas::PixelBox>& lastDrawn() const { return drawn_; }
  std::uint64_t composes() const { return composes_; }
  // False when the file cannot be written.
  bool writePNG(const std::string& path) const;

  int width() const { return width_; }
  int height() const { return height_; }
  int scale() const { return scale_; }
  int pixelWidth() const { return width_ * scale_; }
  int pixelHeight() const { return height_ * scale_; }
  const unsigned char* data() const;
  int stride() const;

  // The (unpremultiplied) colour of the pixel under `point`, in points; clear outside the screen.
  UIColor colorAt(CGPoint point) const;

 private:
  void paint(std::vector<CairoCanvas::PixelBox> areas, const std::function<void(Canvas& canvas)>& draw);

  int width_, height_, scale_;
  cairo_surface_t* surface_;
  std::vector<CairoCanvas::PixelBox> drawn_;
  std::uint64_t composes_ = 0;
};
