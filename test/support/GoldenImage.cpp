#include "support/GoldenImage.h"
#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include "graphics/FrameBuffer.h"
#include "graphics/ImageBitmap.h"

namespace {
namespace fs = std::filesystem;

bool updating() {
  const char* update = std::getenv("KVORRA_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

bool write(cairo_surface_t* surface, const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

long differingPixels(cairo_surface_t* a, cairo_surface_t* b, int channel) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  return GoldenImage::differingPixels(cairo_image_surface_get_data(a), cairo_image_surface_get_stride(a),
                                      cairo_image_surface_get_data(b), cairo_image_surface_get_stride(b),
                                      cairo_image_surface_get_width(a), cairo_image_surface_get_height(a), channel);
}

::testing::AssertionResult compare(cairo_surface_t* actual, const std::string& golden, GoldenImage::Tolerance tolerance) {
  const fs::path goldenPath = fs::path(KVORRA_SOURCE_DIR) / "test" / golden;
  if (updating()) {
    if (!write(actual, goldenPath)) return ::testing::AssertionFailure() << "cannot write golden " << goldenPath.string();
    std::cerr << "wrote golden " << goldenPath.string() << "\n";
    return ::testing::AssertionSuccess();
  }
  // Failures land in the build folder, next to the bundle, never in the source tree.
  const fs::path failed = fs::path(KVORRA_BUNDLE_DIR).parent_path() / "golden-failures" / fs::path(golden).relative_path();
  const int width = cairo_image_surface_get_width(actual), height = cairo_image_surface_get_height(actual);
  auto expected = ImageBitmap::fromFile(goldenPath.string());
  std::string problem;
  if (!expected) {
    problem = "the golden " + goldenPath.string() + " is missing or unreadable";
  } else if (expected->width() != width || expected->height() != height) {
    problem = "size " + std::to_string(width) + "x" + std::to_string(height) + " differs from the golden's " +
              std::to_string(expected->width()) + "x" + std::to_string(expected->height());
  } else {
    const long differing = differingPixels(actual, expected->surface(), tolerance.channel);
    if (differing <= tolerance.fraction * width * height) return ::testing::AssertionSuccess();
    problem = std::to_string(differing) + " of " + std::to_string(width * height) + " pixels differ";
  }
  write(actual, failed);
  return ::testing::AssertionFailure() << golden << ": " << problem << "; actual picture written to " << failed.string()
                                       << " (KVORRA_UPDATE_GOLDEN=1 accepts it)";
}
}  // namespace

long GoldenImage::differingPixels(const unsigned char* a, int strideA, const unsigned char* b, int strideB, int width,
                                  int height, int channel) {
  long differing = 0;
  for (int y = 0; y < height; ++y) {
    const auto* rowA = reinterpret_cast<const uint32_t*>(a + y * strideA);
    const auto* rowB = reinterpret_cast<const uint32_t*>(b + y * strideB);
    for (int x = 0; x < width; ++x) {
      for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((rowA[x] >> shift) & 0xff) - int((rowB[x] >> shift) & 0xff)) > channel) {
          ++differing;
          break;
        }
      }
    }
  }
  return differing;
}

::testing::AssertionResult GoldenImage::matches(const FrameBuffer& frame, const std::string& golden,
                                                Tolerance tolerance) {
  cairo_surface_t* actual = cairo_image_surface_create_for_data(const_cast<unsigned char*>(frame.data()),
                                                                CAIRO_FORMAT_ARGB32, frame.pixelWidth(),
                                                                frame.pixelHeight(), frame.stride());
  auto result = compare(actual, golden, tolerance);
  cairo_surface_destroy(actual);
  return result;
}

::testing::AssertionResult GoldenImage::matchesFile(const std::string& png, const std::string& golden,
                                                    Tolerance tolerance) {
  auto actual = ImageBitmap::fromFile(png);
  if (!actual) return ::testing::AssertionFailure() << "cannot read " << png;
  return compare(actual->surface(), golden, tolerance);
}
