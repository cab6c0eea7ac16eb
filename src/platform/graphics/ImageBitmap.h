// The pixels behind a UIImage: a cairo ARGB32 image surface. Internal to the platform's .cpp files.
#pragma once
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

struct ImageBitmap {
  // Takes ownership of `surface`, converting it to ARGB32 when it has another format.
  explicit ImageBitmap(cairo_surface_t* surface);
  ~ImageBitmap();
  ImageBitmap(const ImageBitmap&) = delete;
  ImageBitmap& operator=(const ImageBitmap&) = delete;

  // nullptr when the file is missing or not a readable PNG.
  static std::shared_ptr<ImageBitmap> fromPNG(const std::string& path);

  cairo_surface_t* surface() const { return surface_; }
  int width() const;
  int height() const;

 private:
  cairo_surface_t* surface_;
};
