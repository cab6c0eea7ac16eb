#include "ui/UINavigationButton.h"
#include <cmath>
#include "graphics/TextMetrics.h"

namespace {
const UIFont kFont = UIFont::boldSystemFontOfSize(12);
constexpr CGFloat kPadding = 8;
}  // namespace

UINavigationButton::UINavigationButton(CGFloat pointWidth)
    : UIControl(CGRectMake(5, 7, 50, kHeight)), pointWidth_(pointWidth) {}

CGFloat UINavigationButton::titleWidth(const std::string& title) {
  return title.empty() ? 0 : TextMetrics::sizeOf(title, kFont).width;
}

void UINavigationButton::setTitle(const std::string& title) {
  change(title_, title);
  CGRect f = frame();
  f.size.width = std::ceil(titleWidth(title)) + pointWidth_ + 2 * kPadding;
  setFrame(f);
}

void UINavigationButton::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGRect b = bounds();
  const UIColor face = isHighlighted() ? UIColor::colorWithRed(0.22f, 0.29f, 0.40f, 1)
                                       : UIColor::colorWithRed(0.33f, 0.42f, 0.56f, 1);
  const UIColor edge = UIColor::colorWithRed(0.16f, 0.21f, 0.30f, 1);
  // The point is a square turned by 45 degrees whose right half hides under the body.
  auto drawShape = [&](CGFloat inset, CGFloat dy, const UIColor& color) {
    const CGFloat h = b.size.height - 2 * inset;
    const CGFloat left = pointWidth_ > 0 ? pointWidth_ : inset;
    canvas.fillRoundedRect(CGRectMake(left, inset + dy, b.size.width - left - inset, h), 5, color);
    if (pointWidth_ <= 0) return;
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
  canvas.drawText(title_, CGRectMake(pointWidth_, (b.size.height - textHeight) / 2, b.size.width - pointWidth_ - 2, textHeight),
                  kFont, UIColor::whiteColor(), UITextAlignment::Center);
}
