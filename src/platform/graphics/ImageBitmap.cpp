#include "graphics/ImageBitmap.h"
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <algorithm>
#include <cmath>
#include <fstream>

namespace {
// The premultiplication cairo's own PNG reader uses, so pictures read either way are the same.
inline unsigned premultiplied(unsigned alpha, unsigned color) {
  const unsigned t = alpha * color + 0x80;
  return (t + (t >> 8)) >> 8;
}

// `opaque` tells whether every pixel came out opaque.
cairo_surface_t* surfaceFromPixbuf(GdkPixbuf* pixbuf, bool& opaque) {
  const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || (channels != 3 && channels != 4)) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  const guchar* source = gdk_pixbuf_read_pixels(pixbuf);
  const int sourceStride = gdk_pixbuf_get_rowstride(pixbuf);
  unsigned char* target = cairo_image_surface_get_data(surface);
  const int targetStride = cairo_image_surface_get_stride(surface);
  unsigned allAlpha = 0xff;
  for (int y = 0; y < height; ++y) {
    const guchar* in = source + static_cast<std::ptrdiff_t>(y) * sourceStride;
    auto* out = reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * targetStride);
    for (int x = 0; x < width; ++x, in += channels) {
      const unsigned a = channels == 4 ? in[3] : 0xff;
      allAlpha &= a;
      out[x] = (a << 24) | (premultiplied(a, in[0]) << 16) | (premultiplied(a, in[1]) << 8) | premultiplied(a, in[2]);
    }
  }
  cairo_surface_mark_dirty(surface);
  opaque = allAlpha == 0xff;
  return surface;
}

struct SizeCheck {
  std::int64_t maxPixels;
  int shortSide;  // > 0: shrink to this on the shorter side
  bool refused = false;
};

// A declared size over the limit is set to 0 x 0, which makes every loader stop before it allocates.
// One to shrink is asked for at the size wanted, which a JPEG decodes at an eighth, a quarter or a
// half of its work.
void checkSize(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto* check = static_cast<SizeCheck*>(data);
  if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > check->maxPixels) {
    check->refused = true;
    return gdk_pixbuf_loader_set_size(loader, 0, 0);
  }
  const int shorter = std::min(width, height);
  if (check->shortSide <= 0 || shorter <= check->shortSide) return;
  const double k = static_cast<double>(check->shortSide) / shorter;
  gdk_pixbuf_loader_set_size(loader, std::max(check->shortSide, static_cast<int>(std::ceil(width * k))),
                             std::max(check->shortSide, static_cast<int>(std::ceil(height * k))));
}

// The loader for the bytes' format, told by their first bytes: PNG, JPEG and GIF only, so that no
// other loader (an SVG renderer, say) ever sees outside input whatever it is named.
const char* formatOf(std::string_view bytes) {
  if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return "png";
  if (bytes.substr(0, 3) == "\xFF\xD8\xFF") return "jpeg";
  if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a") return "gif";
  return nullptr;
}

// Skips the data sub-blocks at `at`; npos when they run past the end.
std::size_t afterSubBlocks(std::string_view gif, std::size_t at) {
  while (at < gif.size()) {
    const auto length = static_cast<unsigned char>(gif[at]);
    at += 1 + length;
    if (length == 0) return at;
  }
  return std::string_view::npos;
}

// A GIF up to the end of its first picture, then its trailer: the loader would otherwise decode every
// frame of an animation. The bytes as they are when their blocks do not parse.
std::string firstFrameOfGIF(std::string_view gif) {
  constexpr std::size_t kHeader = 13;  // signature, screen size, flags, background, aspect
  if (gif.size() < kHeader) return std::string(gif);
  const auto colorTable = [](unsigned char flags) { return flags & 0x80 ? std::size_t(3) << ((flags & 7) + 1) : 0; };
  std::size_t at = kHeader + colorTable(static_cast<unsigned char>(gif[10]));
  while (at < gif.size()) {
    if (gif[at] == '!' && at + 1 < gif.size()) {
      at = afterSubBlocks(gif, at + 2);
    } else if (gif[at] == ',' && at + 10 < gif.size()) {
      at += 10 + colorTable(static_cast<unsigned char>(gif[at + 9])) + 1;  // descriptor, colours, code size
      at = afterSubBlocks(gif, at);
      if (at == std::string_view::npos) break;
      return std::string(gif.substr(0, at)) + ";";
    } else {
      break;
    }
  }
  return std::string(gif);
}

GdkPixbuf* decode(std::string_view bytes, std::int64_t maxPixels, int shortSide) {
  const char* format = formatOf(bytes);
  if (!format) return nullptr;
  std::string firstFrame;
  if (std::string_view(format) == "gif") bytes = firstFrame = firstFrameOfGIF(bytes);
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(format, nullptr);
  if (!loader) return nullptr;
  SizeCheck check{maxPixels, shortSide};
  g_signal_connect(loader, "size-prepared", G_CALLBACK(checkSize), &check);
  // In pieces, the first small, so that a refused size stops the reading early: the loader unpacks all it
  // is given.
  bool ok = true;
  for (std::size_t at = 0, chunk = 4 * 1024; ok && !check.refused && at < bytes.size();
       at += chunk, chunk = std::min<std::size_t>(chunk * 2, 64 * 1024)) {
    const std::size_t length = std::min(chunk, bytes.size() - at);
    ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at), length, nullptr);
  }
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok && !check.refused;
  GdkPixbuf* upright = nullptr;
  if (GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr) {
    upright = gdk_pixbuf_apply_embedded_orientation(pixbuf);
  }
  g_object_unref(loader);
  return upright;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

ImageBitmap::ImageBitmap(cairo_surface_t* surface, bool opaque) : surface_(surface) {
  if (cairo_image_surface_get_format(surface_) != CAIRO_FORMAT_ARGB32) {
    opaque = opaque || cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_RGB24;
    convertToARGB32();
  }
  if (opaque) {
    cairo_surface_flush(surface_);
    opaqueView_ = cairo_image_surface_create_for_data(cairo_image_surface_get_data(surface_), CAIRO_FORMAT_RGB24,
                                                      width(), height(), stride());
  }
}

void ImageBitmap::convertToARGB32() {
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

ImageBitmap::~ImageBitmap() {
  if (opaqueView_) cairo_surface_destroy(opaqueView_);
  cairo_surface_destroy(surface_);
}

bool ImageBitmap::everyPixelOpaque(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  if (!data) return false;
  std::uint32_t all = 0xff000000u;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) all &= row[x];
  }
  return all == 0xff000000u;
}

std::shared_ptr<ImageBitmap> ImageBitmap::fromFile(const std::string& path, std::int64_t maxPixels, int shortSide) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > kMaxEncodedBytes) return nullptr;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return nullptr;
  return fromData(bytes, maxPixels, shortSide);
}

std::shared_ptr<ImageBitmap> ImageBitmap::fromData(std::string_view bytes, std::int64_t maxPixels, int shortSide) {
  if (bytes.empty() || static_cast<std::int64_t>(bytes.size()) > kMaxEncodedBytes) return nullptr;
  GdkPixbuf* pixbuf = decode(bytes, maxPixels, shortSide);
  if (!pixbuf) return nullptr;
  bool opaque = false;
  cairo_surface_t* surface = surfaceFromPixbuf(pixbuf, opaque);
  g_object_unref(pixbuf);
  return surface ? std::make_shared<ImageBitmap>(surface, opaque) : nullptr;
}

bool ImageBitmap::sizeOfPNGFile(const std::string& path, int& width, int& height) {
  // The signature, then the first chunk, which must be the header: length, "IHDR", width, height.
  unsigned char head[24];
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (!std::equal(std::begin(kStart), std::end(kStart), head)) return false;
  const auto bigEndian = [&](int at) {
    return std::int64_t{head[at]} << 24 | std::int64_t{head[at + 1]} << 16 | std::int64_t{head[at + 2]} << 8 | head[at + 3];
  };
  const std::int64_t w = bigEndian(16), h = bigEndian(20);
  if (w <= 0 || h <= 0 || w * h > kMaxPixels) return false;
  width = static_cast<int>(w), height = static_cast<int>(h);
  return true;
}

std::string ImageBitmap::pngData() const {
  std::string bytes;
  if (cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) return {};
  return bytes;
}

std::shared_ptr<ImageBitmap> ImageBitmap::turned(const CGAffineTransform& turn) const {
  const int w = width(), h = height();
  const bool swaps = turn.a == 0;
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, swaps ? h : w, swaps ? w : h);
  // The turn moves the image into the negative quadrant along each negative axis: shift it back.
  const int a = static_cast<int>(turn.a), b = static_cast<int>(turn.b);
  const int c = static_cast<int>(turn.c), d = static_cast<int>(turn.d);
  // A pixel whose centre goes the negative way along an axis lands one pixel further back.
  const int shiftX = (a < 0 ? w - 1 : 0) + (c < 0 ? h - 1 : 0);
  const int shiftY = (b < 0 ? w - 1 : 0) + (d < 0 ? h - 1 : 0);
  // Whole pixels move one for one: each is copied to its place.
  cairo_surface_flush(surface_);
  const unsigned char* from = cairo_image_surface_get_data(surface_);
  unsigned char* to = cairo_image_surface_get_data(target);
  const int toStride = cairo_image_surface_get_stride(target);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(from + y * stride());
    for (int x = 0; x < w; ++x) {
      const int tx = a * x + c * y + shiftX, ty = b * x + d * y + shiftY;
      reinterpret_cast<std::uint32_t*>(to + ty * toStride)[tx] = row[x];
    }
  }
  cairo_surface_mark_dirty(target);
  return std::make_shared<ImageBitmap>(target, isOpaque());
}

void ImageBitmap::scaleOnto(cairo_t* cr, int width, int height) const {
  cairo_scale(cr, static_cast<double>(width) / this->width(), static_cast<double>(height) / this->height());
  cairo_set_source_surface(cr, surface_, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
}

std::vector<std::uint32_t> ImageBitmap::scaledPixels(int width, int height) const {
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_t* cr = cairo_create(target);
  scaleOnto(cr, width, height);
  cairo_destroy(cr);
  cairo_surface_finish(target);
  cairo_surface_destroy(target);
  return pixels;
}

std::shared_ptr<ImageBitmap> ImageBitmap::atSize(int width, int height) const {
  return kept({width, height, std::nullopt, nullptr}, [&](cairo_t* cr) { scaleOnto(cr, width, height); });
}

std::shared_ptr<ImageBitmap> ImageBitmap::atPlace(int width, int height, double phaseX, double phaseY,
                                                  const std::function<void(cairo_t*)>& draw) const {
  return kept({width, height, std::pair{phaseX, phaseY}, nullptr}, draw);
}

std::shared_ptr<ImageBitmap> ImageBitmap::kept(const Sized& key, const std::function<void(cairo_t*)>& draw) const {
  if (key.width <= 0 || key.height <= 0) return nullptr;
  const auto it = std::find_if(sized_.begin(), sized_.end(), [&](const Sized& sized) {
    return sized.width == key.width && sized.height == key.height && sized.phase == key.phase;
  });
  if (it != sized_.end()) {
    if (!it->bitmap) {
      cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.width, key.height);
      cairo_t* cr = cairo_create(target);
      draw(cr);
      cairo_destroy(cr);
      // Placed, even an opaque picture leaves clear edges.
      it->bitmap = std::make_shared<ImageBitmap>(target, isOpaque() && !key.phase);
    }
    return it->bitmap;
  }
  if (sized_.size() == kSizesKept) sized_.erase(sized_.begin());
  sized_.push_back(key);
  return nullptr;
}

int ImageBitmap::width() const { return cairo_image_surface_get_width(surface_); }
int ImageBitmap::height() const { return cairo_image_surface_get_height(surface_); }

const unsigned char* ImageBitmap::pixels() const {
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

int ImageBitmap::stride() const { return cairo_image_surface_get_stride(surface_); }

std::shared_ptr<ImageBitmap> ImageBitmap::fromRGB(const unsigned char* rgb, int width, int height, int stride) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(surface);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int pitch = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const unsigned char* in = rgb + static_cast<std::size_t>(y) * stride;
    auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * pitch);
    for (int x = 0; x < width; ++x, in += 3) out[x] = 0xff000000u | (in[0] << 16) | (in[1] << 8) | in[2];
  }
  cairo_surface_mark_dirty(surface);
  return std::make_shared<ImageBitmap>(surface, true);
}
