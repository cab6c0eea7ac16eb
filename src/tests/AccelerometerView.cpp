#include "tests/AccelerometerView.h"
#include <cmath>

namespace {
constexpr double kGPerStep = 0.009375;  // half a point per step: 53.33 points per g

// Half the number of steps in |value|, signed like `value` times `sign`.
float halfSteps(float value, float sign) {
  const float steps = static_cast<float>(std::fabs(static_cast<double>(value)) / kGPerStep);
  return steps * (value >= 0 ? 0.5f : -0.5f) * sign;
}
}  // namespace

AccelerometerView::AccelerometerView(const CGRect& frame) : UIView(frame) {}

void AccelerometerView::adata(float x, float y, float z) {
  cx = x;
  cy = y;
  cz = z;
}

void AccelerometerView::setNeedsDisplay() {
  if (timage_) movetop();
}

void AccelerometerView::movetop() {
  px = static_cast<int>(halfSteps(cx, 1) + 0.0f);
  py = static_cast<int>(halfSteps(cy, -1) + 0.0f);
  timage_->setFrame(CGRectMake(static_cast<CGFloat>(px), static_cast<CGFloat>(py), 320, 416));
}

void AccelerometerView::drawRect(Canvas& canvas, const CGRect& rect) {
  if (timage_) return;
  // Markers on a horizontal line (x) and a vertical one (y) through the middle of the 160-point view.
  px = static_cast<int>(77.0f + halfSteps(cx, 1));
  py = static_cast<int>(77.0f + halfSteps(cy, -1));
  canvas.fillRect(CGRectMake(static_cast<CGFloat>(px - 2), 77, 8, 8), UIColor::greenColor());
  canvas.fillRect(CGRectMake(77, static_cast<CGFloat>(py - 2), 8, 8), UIColor::redColor());
}
