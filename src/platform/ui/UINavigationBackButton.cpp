#include "ui/UINavigationBackButton.h"
#include <cmath>
#include "graphics/TextMetrics.h"

namespace {
const UIFont kFont = UIFont::boldSystemFontOfSize(12);
constexpr CGFloat kHeight = 30;
constexpr CGFloat kPointWidth = 11;  // the arrow head on the left
constexpr CGFloat kPadding = 8;
}  // namespace

UINavigationBackButton::UINavigationBackButton() : UIControl(CGRectMake(5, 7, 50, kHeight)) {}

void UINavigationBackButton::setPreviousTitle(const std::string& previousTitle) {
  title_ = previousTitle;
  CGFloat width = previousTitle.empty() ? 0 : TextMetrics::sizeOf(previousTitle, kFont).width;
  if (previousTitle.empty() || width > kMaxTitleWidth) {
    title_ = "Back";
    width = TextMetrics::sizeOf(title_, kFont).width;
  }
  CGRect f = frame();
  f.size.width = std::ceil(width) + kPointWidth + 2 * kPadding;
  setFrame(f);
}

void UINavigationBackButton::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGRect b = bounds();
  const UIColor face = isHighlighted() ? UIColor::colorWithRed(0.22f, 0.29f, 0.40f, 1)
                                       : UIColor::colorWithRed(0.33f, 0.42f, 0.56f, 1);
  const UIColor edge = UIColor::colorWithRed(0.16f, 0.21f, 0.30f, 1);
  // The point is a square turned by 45 degrees whose right half hides under the body.
  auto drawShape = [&](CGFloat inset, CGFloat dy, const UIColor& color) {
    const CGFloat h = b.size.height - 2 * inset;
    canvas.fillRoundedRect(CGRectMake(kPointWidth, inset + dy, b.size.width - kPointWidth - inset, h), 5, color);
    const CGFloat side = h / std::sqrt(2.0f);
    canvas.save();
    canvas.translate(b.size.height / 2, b.size.height / 2 + dy);
    canvas.concat(CGAffineTransformMakeRotation(static_cast<CGFloat>(M_PI / 4)));
    canvas.fillRoundedRect(CGRectMake(-side / 2, -side / 2, side, side), 2, color);
    canvas.restore();
  };
  drawShape(0, 1, UIColor::colorWithWhite(1, 0.3f));  // the light lower edge of the bezel
  drawShape(0, 0, edge);
  drawShape(1, 0, face);
  const CGFloat textHeight = canvas.measureText(title_, kFont, 0).height;
  canvas.drawText(title_, CGRectMake(kPointWidth, (b.size.height - textHeight) / 2, b.size.width - kPointWidth - 2, textHeight),
                  kFont, UIColor::whiteColor(), UITextAlignment::Center);
}
