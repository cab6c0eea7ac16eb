#include "app/StretchableImage.h"

std::shared_ptr<UIImage> stretchableImageNamed(const std::string& name, int leftCapWidth) {
  auto image = UIImage::imageNamed(name);
  return image ? image->stretchableImageWithLeftCapWidth(leftCapWidth, 0) : nullptr;
}
