#include "ui/UIStatusBar.h"
#include <cmath>
#include <ctime>
#include <functional>
#include "foundation/RunLoop.h"

UIStatusBar::UIStatusBar(const CGRect& frame) : UIView(frame) {}

std::string UIStatusBar::clockText(double wallSeconds) {
  const std::time_t seconds = static_cast<std::time_t>(std::floor(wallSeconds));
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[16];
  std::strftime(text, sizeof text, "%I:%M %p", &local);
  return text[0] == '0' ? text + 1 : text;
}

std::uint64_t UIStatusBar::displayGeneration() const {
  return UIView::displayGeneration() ^ std::hash<std::string>{}(clockText(RunLoop::main().clock().wallNow()));
}

void UIStatusBar::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGFloat w = rect.size.width, h = rect.size.height;
  const UIColor white = UIColor::whiteColor();
  canvas.fillVerticalGradient(rect, UIColor::colorWithWhite(0.36f, 1), UIColor::colorWithWhite(0.02f, 1));
  canvas.fillRect(CGRectMake(0, h - 1, w, 1), UIColor::blackColor());

  // Signal strength: five bars rising to the right.
  for (int i = 0; i < 5; ++i) {
    const CGFloat barHeight = 3 + 2 * i;
    canvas.fillRect(CGRectMake(4 + 4 * i, 14 - barHeight, 3, barHeight), white);
  }
  const UIFont font = UIFont::boldSystemFontOfSize(13);
  canvas.drawText("Carrier", CGRectMake(26, 2, 100, h - 2), font, white, UITextAlignment::Left);
  canvas.drawText(clockText(RunLoop::main().clock().wallNow()), CGRectMake(0, 2, w, h - 2), font, white,
                  UITextAlignment::Center);

  // A full battery: outlined body, its contact and the charge.
  const CGRect body = CGRectMake(w - 32, 5, 24, 11);
  canvas.strokeRoundedRect(body, 2, white, 1);
  canvas.fillRect(CGRectMake(body.maxX(), 8, 2, 5), white);
  canvas.fillRect(CGRectMake(body.minX() + 2, body.minY() + 2, body.size.width - 4, body.size.height - 4), white);
}
