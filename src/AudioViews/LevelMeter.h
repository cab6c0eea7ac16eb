// A level meter bar: one audio channel's loudness as a column of coloured lights (or one continuous
// bar) with a peak light. The peak is not kept per bar but in the global _peakLevel, so the
// last bar written holds it for all of them.
#pragma once
#include <optional>
#include <vector>
#include "foundation/LaunchGlobal.h"
#include "graphics/UIColor.h"
#include "ui/UIView.h"

// The microphone's latest peak level, 0 (silence or below -80 dB) to 1 (full scale).
extern LaunchGlobal<float> _peakLevel;
// The blood-alcohol figure that the breath screen shows.
extern LaunchGlobal<float> frequency;

struct LevelMeterColorThreshold {
  float value;  // the upper end of the band on the 0..1 scale
  UIColor color;
};

class LevelMeter : public UIView {
 public:
  explicit LevelMeter(const CGRect& frame = {});
  const char* className() const override { return "LevelMeter"; }

  float level() const { return _level; }
  void setLevel(float level) { _level = level; }  // does not redraw by itself
  float peakLevel() const { return _peakLevel; }
  void setPeakLevel(float peak) { _peakLevel = peak; }
  unsigned numLights() const { return _numLights; }
  void setNumLights(unsigned numLights) { _numLights = numLights; }
  bool variableLightIntensity() const { return _variableLightIntensity; }
  void setVariableLightIntensity(bool variable) { _variableLightIntensity = variable; }
  bool isVertical() const { return _vertical; }
  void setVertical(bool vertical) { _vertical = vertical; }
  const std::optional<UIColor>& bgColor() const { return _bgColor; }
  void setBgColor(std::optional<UIColor> color) { _bgColor = color; }
  const std::optional<UIColor>& borderColor() const { return _borderColor; }
  void setBorderColor(std::optional<UIColor> color) { _borderColor = color; }

  // Replaces the colour bands, kept sorted by value.
  void setColorThresholds(const LevelMeterColorThreshold* thresholds, unsigned count);
  const std::vector<LevelMeterColorThreshold>& colorThresholds() const { return _colorThresholds; }

  void drawRect(Canvas& canvas, const CGRect& rect) override;

 private:
  void drawLights(Canvas& canvas, CGFloat width, CGFloat height);
  void drawContinuousBar(Canvas& canvas, CGFloat width, CGFloat height);

  unsigned _numLights = 0;  // 0 draws one continuous bar
  float _level = 0;
  std::vector<LevelMeterColorThreshold> _colorThresholds;
  bool _vertical = false;               // lights run bottom to top, else left to right
  bool _variableLightIntensity = true;  // a partly reached light shows partly transparent
  std::optional<UIColor> _bgColor;      // the unlit lights
  std::optional<UIColor> _borderColor;  // each light's outline
};
