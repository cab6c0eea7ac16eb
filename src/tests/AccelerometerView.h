// The crosshair view of the tilt tests: keeps the latest accelerometer sample and, each time it is
// asked to redraw, shifts the test's top picture away from (0, 0) by the tilt, 53 points per g, right
// for a positive x and up for a positive y. Without a picture it draws two markers instead.
#pragma once
#include <memory>
#include "ui/UIImageView.h"
#include "ui/UIView.h"

class AccelerometerView : public UIView {
 public:
  explicit AccelerometerView(const CGRect& frame);
  const char* className() const override { return "AccelerometerView"; }

  void adata(float x, float y, float z);
  // A redraw request: the picture is placed at once, as the next drawing pass would place it. The
  // owner asks five times a second, so the picture moves at that pace whatever the frame rate.
  void setNeedsDisplay() override;
  void drawRect(Canvas& canvas, const CGRect& rect) override;
  void movetop();

  const std::shared_ptr<UIImageView>& timage() const { return timage_; }
  void setTimage(std::shared_ptr<UIImageView> image) { timage_ = std::move(image); }

 private:
  float cx = 0, cy = 0, cz = 0;
  int px = 1, py = 1;
  std::shared_ptr<UIImageView> timage_;  // a sibling view in the test screen, not a subview
};
