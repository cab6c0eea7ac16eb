// The pixels behind a UIImage: a cairo ARGB32 image surface. Internal to the platform's .cpp files.
// Every picture the program reads decodes here, through gdk-pixbuf: PNG, JPEG and GIF only, told by
// their first bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "graphics/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

struct ImageBitmap {
  // Takes ownership of `surface`, converting it to ARGB32 when it has another format. `opaque` says
  // that every pixel is opaque (an RGB24 surface is).
  explicit ImageBitmap(cairo_surface_t* surface, bool opaque = false);
  ~ImageBitmap();
  ImageBitmap(const ImageBitmap&) = delete;
  ImageBitmap& operator=(const ImageBitmap&) = delete;

  // A picture bigger than this is refused before its pixels are allocated (a 24-megapixel photo is
  // well inside); so is a file or buffer larger than kMaxEncodedBytes.
  static constexpr std::int64_t kMaxPixels = 50'000'000;
  static constexpr std::int64_t kMaxEncodedBytes = 100'000'000;

  // A PNG, JPEG or GIF picture, turned upright by its EXIF orientation; the first frame of an
  // animation. nullptr when the file is missing, unreadable, not such a picture or has more pixels than
  // `maxPixels`. With `shortSide` > 0 a bigger picture comes shrunk to that many pixels on its shorter
  // side (a thumbnail's source: a JPEG then decodes at a fraction of the work).
  static std::shared_ptr<ImageBitmap> fromFile(const std::string& path, std::int64_t maxPixels = kMaxPixels,
                                               int shortSide = 0);
  // Opaque pixels of 3 bytes each (red, green, blue), rows `stride` bytes apart: a camera's frame.
  static std::shared_ptr<ImageBitmap> fromRGB(const unsigned char* rgb, int width, int height, int stride);
  static std::shared_ptr<ImageBitmap> fromData(std::string_view bytes, std::int64_t maxPixels = kMaxPixels,
                                               int shortSide = 0);
  // The size a PNG file's header gives, read without decoding the file (which may still fail to
  // decode); false when the file does not begin as a PNG file within kMaxPixels does.
  static bool sizeOfPNGFile(const std::string& path, int& width, int& height);

  // The pixels as a PNG file's bytes; empty when encoding failed.
  std::string pngData() const;
  // This bitmap under the unit transform `turn` (each of a, b, c, d is -1, 0 or 1, one quarter
  // turn and/or mirror), moved so that it starts at (0, 0). Whole pixels: exact.
  std::shared_ptr<ImageBitmap> turned(const CGAffineTransform& turn) const;
  // This bitmap scaled to width x height, its edges carried on, as premultiplied ARGB pixels row by row.
  std::vector<std::uint32_t> scaledPixels(int width, int height) const;
  // This bitmap scaled the same way to width x height, kept for the frames that draw it at that size
  // again, so that they copy it: made the second time a size is asked for and null the first, so
  // that a picture shown at a new size every frame (growing) is scaled as it is drawn. Main thread only.
  std::shared_ptr<ImageBitmap> atSize(int width, int height) const;
  // A copy of this bitmap as `draw` paints it into a clear surface of width x height pixels, kept the
  // same way for a picture drawn again at the same place within a device pixel (`phaseX`, `phaseY`):
  // one that moves by steps of a fraction of a pixel, over and over. Main thread only.
  std::shared_ptr<ImageBitmap> atPlace(int width, int height, double phaseX, double phaseY,
                                       const std::function<void(cairo_t*)>& draw) const;

  cairo_surface_t* surface() const { return surface_; }
  // The surface to paint from: an opaque picture's pixels seen as RGB24, so that cairo copies them
  // instead of blending.
  cairo_surface_t* paintSource() const { return opaqueView_ ? opaqueView_ : surface_; }
  bool isOpaque() const { return opaqueView_ != nullptr; }
  // Whether every pixel of `surface` (ARGB32) is opaque.
  static bool everyPixelOpaque(cairo_surface_t* surface);
  int width() const;
  int height() const;
  // Premultiplied ARGB32 rows in native byte order, `stride` bytes apart.
  const unsigned char* pixels() const;
  int stride() const;

 private:
  void convertToARGB32();
  void scaleOnto(cairo_t* cr, int width, int height) const;

  struct Sized {
    int width, height;
    std::optional<std::pair<double, double>> phase;  // placed copies only
    std::shared_ptr<ImageBitmap> bitmap;              // null: asked for once
  };
  static constexpr std::size_t kSizesKept = 8;
  // The copy kept as `key` says, made by `draw` into a clear surface of its size the second time.
  std::shared_ptr<ImageBitmap> kept(const Sized& key, const std::function<void(cairo_t*)>& draw) const;

  cairo_surface_t* surface_;
  cairo_surface_t* opaqueView_ = nullptr;  // over surface_'s pixels
  mutable std::vector<Sized> sized_;       // the sizes asked for lately, oldest first
};
