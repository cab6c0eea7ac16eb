// Smaller copies of pictures: a photo fitted into a size, a square thumbnail of its middle. Any
// thread (each call works on its own pixels).
#pragma once
#include <memory>
#include <string>

class UIImage;

class ImageScaler {
 public:
  // The picture shrunk, keeping its proportions, to fit maxWidth x maxHeight pixels; the picture
  // itself when it fits already.
  static std::shared_ptr<UIImage> scaledToFit(const std::shared_ptr<UIImage>& image, int maxWidth, int maxHeight);
  // The largest centred square of the picture, scaled to side x side pixels.
  static std::shared_ptr<UIImage> squareThumbnail(const UIImage& image, int side);
  // The same of a picture file, read no bigger than the thumbnail needs; null when it is no picture.
  static std::shared_ptr<UIImage> squareThumbnailOfFile(const std::string& path, int side);
};
