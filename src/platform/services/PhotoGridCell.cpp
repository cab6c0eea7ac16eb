#include "services/PhotoGridCell.h"
#include "graphics/UIImage.h"

PhotoGridCell::PhotoGridCell(std::string path, std::string name) : path_(std::move(path)), name_(std::move(name)) {
  setUserInteractionEnabled(false);  // the grid takes the touches, to tell a tap from a drag
}

void PhotoGridCell::setThumbnail(std::shared_ptr<UIImage> thumbnail) {
  thumbnail_ = std::move(thumbnail);
  setNeedsDisplay();
}

void PhotoGridCell::drawRect(Canvas& canvas, const CGRect& rect) {
  if (thumbnail_) return canvas.drawImage(*thumbnail_, bounds());
  canvas.fillRect(bounds(), UIColor::colorWithWhite(0.85f, 1));
}
