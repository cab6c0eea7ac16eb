#include "services/CameraShutterButton.h"

CameraShutterButton::CameraShutterButton(const CGRect& frame) : UIButton(UIButtonType::Custom) { setFrame(frame); }

void CameraShutterButton::drawBackground(Canvas& canvas) {
  const CGRect b = bounds();
  const float shade = isHighlighted() ? 0.7f : 1.0f;
  canvas.fillRoundedRect(b, b.size.height / 2, UIColor::colorWithWhite(0.25f, 1));
  canvas.fillVerticalGradient(CGRectInset(b, 2, 2), UIColor::colorWithWhite(0.95f * shade, 1),
                              UIColor::colorWithWhite(0.62f * shade, 1));
  // The camera: a body, its viewfinder bump and the lens.
  const CGFloat cx = b.midX(), cy = b.midY();
  const UIColor ink = UIColor::colorWithWhite(0.18f, 1);
  canvas.fillRoundedRect(CGRectMake(cx - 15, cy - 8, 30, 19), 3, ink);
  canvas.fillRoundedRect(CGRectMake(cx - 6, cy - 12, 12, 5), 1.5f, ink);
  canvas.fillEllipse(CGRectMake(cx - 6.5f, cy - 5, 13, 13), UIColor::colorWithWhite(0.85f * shade, 1));
  canvas.fillEllipse(CGRectMake(cx - 4, cy - 2.5f, 8, 8), ink);
}
