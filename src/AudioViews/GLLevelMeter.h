// The bar kind that the meter group and the breath screen make. It draws nothing: its one working
// operation copies the shared peak into the breath screen's figure.
#pragma once
#include <memory>
#include "AudioViews/LevelMeter.h"

class UIImageView;

class GLLevelMeter : public LevelMeter {
 public:
  explicit GLLevelMeter(const CGRect& frame = {});
  const char* className() const override { return "GLLevelMeter"; }

  // frequency = _peakLevel.
  void _drawView();
  void drawRect(Canvas& canvas, const CGRect& rect) override {}

 private:
  std::shared_ptr<UIImageView> tempimg;  // hidden
};
