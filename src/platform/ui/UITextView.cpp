#include "ui/UITextView.h"

void UITextView::drawRect(Canvas& canvas, const CGRect& rect) {
  if (text().empty()) return;
  const CGRect b = bounds();
  // Text longer than the view is cut at its edges, as a text view scrolled to the top shows it.
  const CGRect inner = CGRectMake(b.minX() + kInset, b.minY() + kInset, b.size.width - 2 * kInset,
                                  b.size.height - kInset);
  canvas.drawClippedText(text(), inner, font(), textColor(), textAlignment(), b);
}
