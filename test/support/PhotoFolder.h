// A photo library folder for tests: pictures of a given size and colour written as PNG files, each
// one a minute newer than the one before, plus whatever else a test puts there.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include "support/TempDir.h"

class PhotoFolder {
 public:
  // A `width` x `height` picture of one colour (0xRRGGBB); the newest in the folder so far.
  std::string addPNG(const std::string& name, int width, int height, std::uint32_t rgb);
  // The same as a JPEG file.
  std::string addJPEG(const std::string& name, int width, int height, std::uint32_t rgb);
  // A file with these bytes (not a picture), as new as the next picture would be.
  std::string addFile(const std::string& name, const std::string& bytes);

  const std::string& path() const { return dir_.path(); }

 private:
  void stamp(const std::string& file);

  TempDir dir_;
  int count_ = 0;
};
