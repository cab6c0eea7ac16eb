// A horizontal slider: a track in two pictures (the part below the value, the part above it, each
// stretched along the track) and a thumb at the value, the phone's round one or a picture. A finger
// that comes down on the thumb drags it; the value follows the finger and sends value-changed on
// every move (continuous) or once at the end.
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
  // The thumb's picture in place of the round one; only the normal state's is drawn.
  void setThumbImage(std::shared_ptr<UIImage> image, UIControlState state);
  std::shared_ptr<UIImage> thumbImage() const { return thumb_; }
  // Where the thumb is drawn, in the slider's bounds.
  CGRect thumbRect() const;

  void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event) override;

  void drawRect(Canvas& canvas, const CGRect& rect) override;

  static constexpr CGFloat kThumbSize = 23;

 private:
  float value_ = 0;
  float minimumValue_ = 0;
  float maximumValue_ = 1;
  bool continuous_ = true;
  std::shared_ptr<UIImage> minimumTrack_;
  std::shared_ptr<UIImage> maximumTrack_;
  std::shared_ptr<UIImage> thumb_;
  CGSize thumbSize() const;
  // The value under the finger, keeping the offset at which it took the thumb.
  void follow(const std::set<UITouch*>& touches);
  bool dragging_ = false;
  bool moved_ = false;
  CGFloat grabOffset_ = 0;
};
