// Compares a composed screen (or a PNG) with a golden PNG in the source tree, with a small tolerance.
// A missing or unreadable golden fails like a differing one; only KVORRA_UPDATE_GOLDEN=1 writes goldens
// (from the actual picture, and passes).
#pragma once
#include <gtest/gtest.h>
#include <string>

class FrameBuffer;

struct GoldenTolerance {
  int channel = 8;          // the most a colour channel (0..255) may differ for a pixel to count as equal
  double fraction = 0.002;  // the share of pixels that may differ by more
};

class GoldenImage {
 public:
  using Tolerance = GoldenTolerance;

  // `golden` is relative to the source tree's test/ folder, e.g. "platform/graphics/golden/scene@1x.png",
  // or absolute.
  static ::testing::AssertionResult matches(const FrameBuffer& frame, const std::string& golden,
                                            Tolerance tolerance = {});
  static ::testing::AssertionResult matchesFile(const std::string& png, const std::string& golden,
                                                Tolerance tolerance = {});
  // How many pixels of two 32-bit pictures of `width` x `height` differ by more than `channel` in any
  // channel.
  static long differingPixels(const unsigned char* a, int strideA, const unsigned char* b, int strideB, int width,
                              int height, int channel);
};
