// The pixels behind a UIImage: a cairo ARGB32 image surface. Internal to the platform's .cpp files.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "graphics/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

struct ImageBitmap {
  // Takes ownership of `surface`, converting it to ARGB32 when it has another format.
  explicit ImageBitmap(cairo_surface_t* surface);
  ~ImageBitmap();
  ImageBitmap(const ImageBitmap&) = delete;
  ImageBitmap& operator=(const ImageBitmap&) = delete;

  // nullptr when the file is missing or not a readable PNG.
  static std::shared_ptr<ImageBitmap> fromPNG(const std::string& path);
  // A bitmap that draws straight from `pixels` (premultiplied ARGB, row by row), which must outlive it.
  static std::shared_ptr<ImageBitmap> overPixels(std::uint32_t* pixels, int width, int height);

  // This bitmap under the unit transform `turn` (each of a, b, c, d is -1, 0 or 1, one quarter
  // turn and/or mirror), moved so that it starts at (0, 0). Whole pixels: exact.
  std::shared_ptr<ImageBitmap> turned(const CGAffineTransform& turn) const;
  // This bitmap scaled to width x height, its edges carried on, as premultiplied ARGB pixels row by row.
  std::vector<std::uint32_t> scaledPixels(int width, int height) const;

  cairo_surface_t* surface() const { return surface_; }
  int width() const;
  int height() const;

 private:
  cairo_surface_t* surface_;
};
