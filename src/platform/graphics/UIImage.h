// An immutable picture from the bundle, a file or bytes (PNG, JPEG, GIF, ...), optionally with
// stretchable caps.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include "graphics/Geometry.h"

struct ImageBitmap;  // the drawing backend's pixels

class UIImage {
 public:
  // A bundle resource by file name ("Default.png"); cached; nullptr when missing or unreadable. A PNG
  // file is decoded when first drawn, not before (a launch names many pictures it does not show yet):
  // one whose pixels then turn out unreadable draws nothing.
  static std::shared_ptr<UIImage> imageNamed(const std::string& name);
  // nullptr when the file or the bytes are not a picture (or too big a one).
  static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
  static std::shared_ptr<UIImage> imageWithData(std::string_view bytes);
  static std::shared_ptr<UIImage> imageWithBitmap(std::shared_ptr<ImageBitmap> bitmap, std::string name);

  CGSize size() const;
  std::shared_ptr<UIImage> stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const;
  int leftCapWidth() const { return leftCap_; }
  int topCapHeight() const { return topCap_; }
  // The name it was loaded under (bundle name or file name), shown in view-tree dumps.
  const std::string& name() const { return name_; }
  // Any thread; null when a picture decoded late is unreadable.
  const std::shared_ptr<ImageBitmap>& bitmap() const;

 private:
  // A picture whose pixels are read at their first use.
  struct Unread {
    std::string path;
    CGSize size;
    std::once_flag read;
    std::shared_ptr<ImageBitmap> bitmap;
  };

  std::shared_ptr<ImageBitmap> bitmap_;
  std::shared_ptr<Unread> unread_;  // instead of bitmap_
  std::string name_;
  int leftCap_ = 0;
  int topCap_ = 0;
};

// The picture as a PNG file's bytes (alpha kept); empty when it has no pixels or encoding failed.
std::string UIImagePNGRepresentation(const UIImage& image);
