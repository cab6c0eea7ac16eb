// The pixels behind a UIImage: a cairo ARGB32 image surface. Internal to the platform's .cpp files.
// Every picture the program reads (PNG, JPEG, GIF, ...) decodes here, through gdk-pixbuf.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;

struct ImageBitmap {
  // Takes ownership of `surface`, converting it to ARGB32 when it has another format.
  explicit ImageBitmap(cairo_surface_t* surface);
  ~ImageBitmap();
  ImageBitmap(const ImageBitmap&) = delete;
  ImageBitmap& operator=(const ImageBitmap&) = delete;

  // A picture bigger than this is refused before its pixels are allocated (a 24-megapixel photo is
  // well inside); so is a file or buffer larger than kMaxEncodedBytes.
  static constexpr std::int64_t kMaxPixels = 50'000'000;
  static constexpr std::int64_t kMaxEncodedBytes = 100'000'000;

  // Any format gdk-pixbuf reads, turned upright by its EXIF orientation; the first frame of an
  // animation. nullptr when the file is missing, unreadable, not a picture or has more pixels than
  // `maxPixels`.
  static std::shared_ptr<ImageBitmap> fromFile(const std::string& path, std::int64_t maxPixels = kMaxPixels);
  static std::shared_ptr<ImageBitmap> fromData(std::string_view bytes, std::int64_t maxPixels = kMaxPixels);

  // The pixels as a PNG file's bytes; empty when encoding failed.
  std::string pngData() const;

  cairo_surface_t* surface() const { return surface_; }
  int width() const;
  int height() const;

 private:
  cairo_surface_t* surface_;
};
