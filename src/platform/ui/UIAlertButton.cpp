#include "ui/UIAlertButton.h"

UIAlertButton::UIAlertButton(const std::string& title) : UIButton(UIButtonType::Custom) {
  setTitle(title, UIControlState::Normal);
  titleLabel()->setFont(UIFont::boldSystemFontOfSize(18));
}

void UIAlertButton::drawBackground(Canvas& canvas) {
  const CGRect b = bounds();
  const UIColor face = isHighlighted() ? UIColor::colorWithRed(0.12f, 0.16f, 0.32f, 0.95f)
                                       : UIColor::colorWithRed(0.36f, 0.43f, 0.60f, 0.9f);
  canvas.fillRoundedRect(b, 6, face);
  // The gloss: a lighter upper half.
  canvas.fillRoundedRect(CGRectMake(b.minX() + 1, b.minY() + 1, b.size.width - 2, b.size.height / 2), 5,
                         UIColor::colorWithWhite(1, 0.18f));
  canvas.strokeRoundedRect(b, 6, UIColor::colorWithRed(0.05f, 0.07f, 0.16f, 0.9f), 1);
}
