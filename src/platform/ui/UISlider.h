// A horizontal slider: a track in two pictures (the part below the value, the part above it) and
// the phone's round thumb at the value. Dragging is not offered: the application uses it as a
// display with user interaction off.
#pragma once
#include <memory>
#include "graphics/UIImage.h"
#include "ui/UIControl.h"

class UISlider : public UIControl {
 public:
  explicit UISlider(const CGRect& frame = {});
  const char* className() const override { return "UISlider"; }

  float value() const { return value_; }
  // Kept within the range; `animated` makes no difference here.
  void setValue(float value, bool animated = false);
  float minimumValue() const { return minimumValue_; }
  void setMinimumValue(float value);
  float maximumValue() const { return maximumValue_; }
  void setMaximumValue(float value);
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool continuous) { continuous_ = continuous; }

  // The track pictures; only the normal state's are drawn.
  void setMinimumTrackImage(std::shared_ptr<UIImage> image, UIControlState state);
  void setMaximumTrackImage(std::shared_ptr<UIImage> image, UIControlState state);
  std::shared_ptr<UIImage> minimumTrackImage() const { return minimumTrack_; }
  std::shared_ptr<UIImage> maximumTrackImage() const { return maximumTrack_; }

  void drawRect(Canvas& canvas, const CGRect& rect) override;

  static constexpr CGFloat kThumbSize = 23;

 private:
  float value_ = 0;
  float minimumValue_ = 0;
  float maximumValue_ = 1;
  bool continuous_ = true;
  std::shared_ptr<UIImage> minimumTrack_;
  std::shared_ptr<UIImage> maximumTrack_;
};
