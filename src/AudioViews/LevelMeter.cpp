#include "AudioViews/LevelMeter.h"
#include <algorithm>
#include "graphics/Canvas.h"

LaunchGlobal<float> _peakLevel{0};
LaunchGlobal<float> frequency{0};

namespace {
const LevelMeterColorThreshold kDefaultBands[] = {
    {0.25f, UIColor::greenColor()}, {0.8f, UIColor::yellowColor()}, {1.0f, UIColor::redColor()}};

CGRect inset(const CGRect& r, CGFloat d) {
  return CGRectMake(r.origin.x + d, r.origin.y + d, r.size.width - 2 * d, r.size.height - 2 * d);
}

UIColor withAlpha(UIColor color, float alpha) {
  color.alpha *= alpha;
  return color;
}
}  // namespace

LevelMeter::LevelMeter(const CGRect& frame) : UIView(frame) {
  _bgColor = UIColor::colorWithRed(0, 0, 0, 0.6f);
  _borderColor = UIColor::blackColor();
  setColorThresholds(kDefaultBands, 3);
  _vertical = frame.size.width < frame.size.height;
}

void LevelMeter::setColorThresholds(const LevelMeterColorThreshold* thresholds, unsigned count) {
  _colorThresholds.assign(thresholds, thresholds + count);
  std::stable_sort(_colorThresholds.begin(), _colorThresholds.end(),
                   [](const auto& a, const auto& b) { return a.value < b.value; });
}

void LevelMeter::drawRect(Canvas& canvas, const CGRect&) {
  const CGRect b = bounds();
  canvas.save();
  // Lights grow upwards; a horizontal bar is the vertical one turned a quarter to the right.
  canvas.translate(0, b.size.height);
  CGFloat width = b.size.width, height = b.size.height;
  if (_vertical) {
    canvas.concat(CGAffineTransformMakeScale(1, -1));
  } else {
    canvas.concat(CGAffineTransformMakeRotation(-1.5707964f));
    std::swap(width, height);
  }
  if (_numLights > 0) {
    drawLights(canvas, width, height);
  } else {
    drawContinuousBar(canvas, width, height);
  }
  canvas.restore();
}

void LevelMeter::drawLights(Canvas& canvas, CGFloat width, CGFloat height) {
  const unsigned n = _numLights;
  const float lightSize = height / static_cast<float>(n);
  const CGFloat lightInset = lightSize < 4 ? 0 : lightSize < 8 ? 0.5f : 1.0f;
  int peakLight = -1;
  if (_peakLevel > 0) peakLight = std::min(static_cast<int>(static_cast<float>(n) * _peakLevel), static_cast<int>(n) - 1);

  float lower = 0;
  for (unsigned i = 0; i < n; ++i) {
    const float upper = static_cast<float>(i + 1) / static_cast<float>(n);
    float intensity = 1;
    if (static_cast<int>(i) != peakLight) {
      intensity = std::clamp((_level - lower) / (upper - lower), 0.0f, 1.0f);
      if (intensity > 0 && !_variableLightIntensity) intensity = 1;
    }
    UIColor color = _colorThresholds.empty() ? UIColor::clearColor() : _colorThresholds[0].color;
    for (std::size_t k = 0; k + 1 < _colorThresholds.size(); ++k) {
      if (_colorThresholds[k].value <= upper) color = _colorThresholds[k + 1].color;
    }
    const CGRect light = inset(CGRectMake(0, height * static_cast<float>(i) / static_cast<float>(n), width,
                                          static_cast<CGFloat>(height * (1.0 / n))),
                               lightInset);
    if (_bgColor) canvas.fillRect(light, *_bgColor);
    if (intensity == 1) {
      canvas.fillRect(light, color);
    } else if (intensity > 0) {
      canvas.fillRect(light, withAlpha(color, intensity));
    }
    if (_borderColor) canvas.strokeRect(inset(light, 0.5f), *_borderColor, 1);
    lower = upper;
  }
}

void LevelMeter::drawContinuousBar(Canvas& canvas, CGFloat width, CGFloat height) {
  const CGRect area = CGRectMake(0, 0, width, height);
  if (_bgColor) canvas.fillRect(area, *_bgColor);
  float lower = 0;
  for (const auto& band : _colorThresholds) {
    const float top = std::min(band.value, _level);
    canvas.fillRect(CGRectMake(0, height * lower, width, height * (top - lower)), band.color);
    lower = top;
    if (band.value > _level) break;
  }
  if (_borderColor) canvas.strokeRect(inset(area, 0.5f), *_borderColor, 1);
}
