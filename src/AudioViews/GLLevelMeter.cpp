#include "AudioViews/GLLevelMeter.h"
#include "graphics/UIImage.h"
#include "ui/UIImageView.h"

namespace {
const LevelMeterColorThreshold kBands[] = {
    {0.6f, UIColor::greenColor()}, {0.9f, UIColor::yellowColor()}, {1.0f, UIColor::redColor()}};
}  // namespace

GLLevelMeter::GLLevelMeter(const CGRect& frame) : LevelMeter(frame) {
  tempimg = std::make_shared<UIImageView>(UIImage::imageNamed("Breathalyzer5.png"));
  tempimg->setAlpha(0);
  addSubview(tempimg);
  setColorThresholds(kBands, 3);
}

void GLLevelMeter::_drawView() { frequency = _peakLevel; }
