#include "app/BackGroundView.h"
#include "graphics/UIImage.h"

void BackGroundView::drawRect(Canvas& canvas, const CGRect& rect) {
  if (auto image = UIImage::imageNamed("titleBG.png")) canvas.drawImage(*image, rect, 0.25f);
}
