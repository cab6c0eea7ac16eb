#include <gtest/gtest.h>
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <cstdint>
#include <fstream>
#include <string>
#include "graphics/ImageBitmap.h"
#include "graphics/ImageScaler.h"
#include "graphics/UIImage.h"
#include "support/TempDir.h"

namespace {
// 16 x 8: the left half red, the right half blue, so that a turned picture shows which way it went.
GdkPixbuf* halves() {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 8);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      guchar* p = pixels + y * stride + x * 3;
      p[0] = x < 8 ? 255 : 0, p[1] = 0, p[2] = x < 8 ? 0 : 255;
    }
  }
  return pixbuf;
}

std::string encoded(const char* type) {
  GdkPixbuf* pixbuf = halves();
  gchar* buffer = nullptr;
  gsize size = 0;
  const bool ok = std::string(type) == "jpeg"
                      ? gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, "quality", "100", nullptr)
                      : gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, nullptr);
  g_object_unref(pixbuf);
  std::string bytes = ok ? std::string(buffer, size) : std::string();
  g_free(buffer);
  return bytes;
}

// The JPEG with an EXIF block saying "turn 90 degrees clockwise to show" (orientation 6).
std::string turnedJPEG() {
  const std::string jpeg = encoded("jpeg");
  const std::string tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  const std::size_t length = payload.size() + 2;
  const std::string app1 = std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xff) + payload;
  return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
}

// One red pixel (a two-colour palette, index 0).
const std::string kGIF("GIF89a\x01\0\x01\0\x80\0\0\xFF\0\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 35);

// The pixel as 0xAARRGGBB (premultiplied, as cairo keeps it).
std::uint32_t pixel(const ImageBitmap& bitmap, int x, int y) {
  cairo_surface_flush(bitmap.surface());
  const unsigned char* row = cairo_image_surface_get_data(bitmap.surface()) + y * cairo_image_surface_get_stride(bitmap.surface());
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// Each channel within `tolerance` (JPEG is lossy).
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 6) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance) return false;
  }
  return true;
}

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
}  // namespace

TEST(ImageDecodingTest, ReadsEachFormatFromAFileAndFromBytes) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    int width, height;
    std::uint32_t left, right;
  };
  const Case cases[] = {
      {"png", encoded("png"), 16, 8, kRed, kBlue},
      {"jpeg", encoded("jpeg"), 16, 8, kRed, kBlue},
      {"gif", kGIF, 1, 1, kRed, kRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    const std::string path = dir.file(std::string("picture.") + c.name);
    std::ofstream(path, std::ios::binary) << c.bytes;
    for (const auto& bitmap : {ImageBitmap::fromFile(path), ImageBitmap::fromData(c.bytes)}) {
      ASSERT_TRUE(bitmap);
      EXPECT_EQ(bitmap->width(), c.width);
      EXPECT_EQ(bitmap->height(), c.height);
      EXPECT_TRUE(near(pixel(*bitmap, 0, 0), c.left)) << std::hex << pixel(*bitmap, 0, 0);
      EXPECT_TRUE(near(pixel(*bitmap, c.width - 1, c.height - 1), c.right)) << std::hex << pixel(*bitmap, c.width - 1, 0);
    }
    auto image = UIImage::imageWithData(c.bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), CGSizeMake(c.width, c.height));
  }
}

TEST(ImageDecodingTest, TurnsAPhotoUprightByItsExifOrientation) {
  auto bitmap = ImageBitmap::fromData(turnedJPEG());
  ASSERT_TRUE(bitmap);
  // Turned a quarter clockwise: 8 wide, 16 high, the stored left (red) half now on top.
  EXPECT_EQ(bitmap->width(), 8);
  EXPECT_EQ(bitmap->height(), 16);
  EXPECT_TRUE(near(pixel(*bitmap, 4, 2), kRed)) << std::hex << pixel(*bitmap, 4, 2);
  EXPECT_TRUE(near(pixel(*bitmap, 4, 13), kBlue)) << std::hex << pixel(*bitmap, 4, 13);
}

// A thumbnail's source comes shrunk to the shorter side asked for, upright, its halves where they were;
// a picture no bigger than that comes as it is.
TEST(ImageDecodingTest, APictureAskedForAShorterSideComesShrunkToIt) {
  const struct {
    const char* name;
    std::string bytes;
    int shortSide, width, height;
  } cases[] = {
      {"jpeg", encoded("jpeg"), 4, 8, 4},
      {"png", encoded("png"), 2, 4, 2},
      {"turned jpeg", turnedJPEG(), 4, 4, 8},
      {"small already", encoded("jpeg"), 8, 16, 8},
      {"smaller than asked", encoded("png"), 20, 16, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bitmap = ImageBitmap::fromData(c.bytes, ImageBitmap::kMaxPixels, c.shortSide);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), c.width);
    EXPECT_EQ(bitmap->height(), c.height);
    const bool tall = c.height > c.width;
    EXPECT_TRUE(near(pixel(*bitmap, 0, 0), kRed, 40)) << std::hex << pixel(*bitmap, 0, 0);
    EXPECT_TRUE(near(pixel(*bitmap, tall ? 0 : c.width - 1, tall ? c.height - 1 : 0), kBlue, 40));
  }
}

TEST(ImageDecodingTest, WhatIsNoPictureGivesNull) {
  TempDir dir;
  const std::string png = encoded("png");
  std::string junk(4096, '\0');
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 7919 % 251);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "not a picture"},
      {"junk", junk},
      {"truncated png", png.substr(0, png.size() / 2)},
      {"png header only", png.substr(0, 8)},
      {"truncated jpeg", encoded("jpeg").substr(0, 200)},
      {"truncated gif", kGIF.substr(0, 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("broken");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(ImageBitmap::fromFile(path), nullptr);
    EXPECT_EQ(ImageBitmap::fromData(c.bytes), nullptr);
    EXPECT_EQ(UIImage::imageWithContentsOfFile(path), nullptr);
  }
  EXPECT_EQ(ImageBitmap::fromFile(dir.file("missing.png")), nullptr);
  EXPECT_EQ(ImageBitmap::fromFile(dir.path()), nullptr);  // a folder
}

TEST(ImageDecodingTest, RefusesPicturesWithMorePixelsThanTheLimit) {
  const std::string png = encoded("png");  // 16 x 8 = 128 pixels
  EXPECT_TRUE(ImageBitmap::fromData(png, 128));
  EXPECT_EQ(ImageBitmap::fromData(png, 127), nullptr);
  // A GIF that claims 60000 x 60000 pixels is refused before anything is allocated.
  std::string huge = kGIF;
  for (std::size_t at : {6u, 8u, 24u, 26u}) huge[at] = '\x60', huge[at + 1] = '\xEA';
  EXPECT_EQ(ImageBitmap::fromData(huge), nullptr);
}

TEST(ImageDecodingTest, APNGRepresentationReadsBackWithItsAlpha) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 1);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
  data[0] = 0xFF20A0E0, data[1] = 0x80400000, data[2] = 0x00000000;  // opaque, half, clear
  cairo_surface_mark_dirty(surface);
  auto image = UIImage::imageWithBitmap(std::make_shared<ImageBitmap>(surface), "probe");
  const std::string png = UIImagePNGRepresentation(*image);
  ASSERT_EQ(png.substr(1, 3), "PNG");
  auto back = ImageBitmap::fromData(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(pixel(*back, 0, 0), 0xFF20A0E0u);
  EXPECT_TRUE(near(pixel(*back, 1, 0), 0x80400000u, 1)) << std::hex << pixel(*back, 1, 0);
  EXPECT_EQ(pixel(*back, 2, 0), 0u);
  EXPECT_EQ(UIImagePNGRepresentation(UIImage()), "");
}

TEST(ImageDecodingTest, KnowsOpaquePicturesAndKeepsThemOpaqueWhenTurnedOrScaled) {
  auto opaque = ImageBitmap::fromData(encoded("png"));
  ASSERT_TRUE(opaque);
  EXPECT_TRUE(opaque->isOpaque());
  auto turned = opaque->turned({0, 1, -1, 0, 0, 0});
  EXPECT_TRUE(turned->isOpaque());
  EXPECT_EQ(pixel(*turned, 0, 0), kRed);
  EXPECT_EQ(pixel(*turned, 7, 15), kBlue);
  auto image = UIImage::imageWithBitmap(opaque, "halves");
  EXPECT_TRUE(ImageScaler::scaledToFit(image, 4, 4)->bitmap()->isOpaque());

  // One pixel short of opaque is not opaque, turned or not: it must blend, not cover.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 1);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
  data[0] = 0xFF20A0E0, data[1] = 0xFE400000;
  cairo_surface_mark_dirty(surface);
  auto almost = ImageBitmap::fromData(ImageBitmap(surface).pngData());
  ASSERT_TRUE(almost);
  EXPECT_FALSE(almost->isOpaque());
  EXPECT_FALSE(almost->turned({0, 1, 1, 0, 0, 0})->isOpaque());
}

TEST(ImageDecodingTest, AQuarterTurnOrAMirrorPutsEveryPixelWhereCairoPutsIt) {
  constexpr int w = 3, h = 2;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  auto* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x] = 0xFF000000u | (y * w + x + 1);
    }
  }
  cairo_surface_mark_dirty(surface);
  const ImageBitmap image(surface);
  const CGAffineTransform turns[] = {{1, 0, 0, 1, 0, 0},  {-1, 0, 0, 1, 0, 0}, {1, 0, 0, -1, 0, 0},
                                     {-1, 0, 0, -1, 0, 0}, {0, 1, -1, 0, 0, 0}, {0, -1, 1, 0, 0, 0},
                                     {0, 1, 1, 0, 0, 0},   {0, -1, -1, 0, 0, 0}};
  for (const auto& turn : turns) {
    SCOPED_TRACE(testing::Message() << turn.a << " " << turn.b << " " << turn.c << " " << turn.d);
    const auto turned = image.turned(turn);
    const bool swaps = turn.a == 0;
    ASSERT_EQ(turned->width(), swaps ? h : w);
    ASSERT_EQ(turned->height(), swaps ? w : h);
    // Cairo's own turn of the same pixels, sampled at each pixel's centre.
    cairo_surface_t* expected = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, turned->width(), turned->height());
    cairo_t* cr = cairo_create(expected);
    cairo_matrix_t m{turn.a, turn.b, turn.c, turn.d, (turn.a < 0 ? w : 0.0) + (turn.c < 0 ? h : 0.0),
                     (turn.b < 0 ? w : 0.0) + (turn.d < 0 ? h : 0.0)};
    cairo_transform(cr, &m);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(expected);
    const ImageBitmap reference(expected);
    for (int y = 0; y < turned->height(); ++y) {
      for (int x = 0; x < turned->width(); ++x) EXPECT_EQ(pixel(*turned, x, y), pixel(reference, x, y)) << x << "," << y;
    }
  }
}

TEST(ImageDecodingTest, OnlyPNGJPEGAndGIFAreDecodedWhateverTheirName) {
  TempDir dir;
  std::string notPNG = encoded("png");
  notPNG[0] = 'x';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"bmp", encoded("bmp")},
      {"tiff", encoded("tiff")},
      {"ico", encoded("ico")},
      {"svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="7000" height="7000"><rect width="10" height="10"/></svg>)"},
      {"png without its signature", notPNG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    const std::string path = dir.file("b.png");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(ImageBitmap::fromData(c.bytes), nullptr);
    EXPECT_EQ(ImageBitmap::fromFile(path), nullptr);
  }
}

namespace {
// A 1 x 1 GIF of `frames` frames: the first red, the others blue, each with the graphic control block
// an animation has.
std::string animatedGIF(int frames) {
  std::string gif("GIF89a\x01\0\x01\0\x80\0\0\xFF\0\0\0\0\xFF", 19);
  gif += std::string("!\xFF\x0BNETSCAPE2.0\x03\x01\0\0\0", 19);
  for (int i = 0; i < frames; ++i) {
    gif += std::string("!\xF9\x04\0\x01\0\0\0", 8);
    gif += std::string(",\0\0\0\0\x01\0\x01\0\0\x02\x02", 12);
    gif += i == 0 ? std::string("\x44\x01\0", 3) : std::string("\x4C\x01\0", 3);
  }
  return gif + ";";
}
}  // namespace

TEST(ImageDecodingTest, AnAnimatedGIFDecodesToItsFirstFrameOnly) {
  // 200,000 frames: 4.6 MB, which took a minute to decode frame by frame.
  for (const int frames : {2, 200000}) {
    SCOPED_TRACE(frames);
    auto bitmap = ImageBitmap::fromData(animatedGIF(frames));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(pixel(*bitmap, 0, 0), kRed);
  }
  // A broken later frame does not spoil the first one.
  std::string broken = animatedGIF(2);
  broken.replace(broken.size() - 4, 3, "\x02\xFF\xFF");
  auto bitmap = ImageBitmap::fromData(broken);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(pixel(*bitmap, 0, 0), kRed);
}
