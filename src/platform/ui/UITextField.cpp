#include "ui/UITextField.h"
#include <algorithm>
#include "foundation/SharedAs.h"
#include "ui/UIKeyboard.h"

namespace {
const UIColor kCaretColor = UIColor::colorWithRed(0.26f, 0.42f, 0.95f, 1);
const UIColor kBorderColor = UIColor::colorWithWhite(0.55f, 1);
}  // namespace

UITextField::UITextField(const CGRect& frame) : UIControl(frame) {}

bool UITextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!window()) return false;
  if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
  UIKeyboard::attach(sharedAs<UITextField>(this));
  return true;
}

bool UITextField::resignFirstResponder() {
  if (!isFirstResponder()) return false;
  UIKeyboard::detach(*this);
  return true;
}

void UITextField::didMoveToWindow() {
  if (!window()) resignFirstResponder();
}

bool UITextField::isFirstResponder() const { return UIKeyboard::firstResponder() == this; }

void UITextField::insertText(const std::string& text) { text_ += text; }

void UITextField::deleteBackward() {
  if (text_.empty()) return;
  // Back over one whole UTF-8 character.
  std::size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text_.erase(end);
}

void UITextField::returnKeyPressed() {
  auto keep = shared_from_this();  // the delegate may let go of the field
  if (auto d = delegate()) d->textFieldShouldReturn(*this);
}

void UITextField::touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) {
  UIControl::touchesBegan(touches, event);
  if (isEnabled()) becomeFirstResponder();
}

void UITextField::drawRect(Canvas& canvas, const CGRect& rect) {
  const CGRect b = bounds();
  if (borderStyle_ == UITextBorderStyle::RoundedRect) {
    const CGRect face = CGRectMake(b.minX() + 0.5f, b.minY() + 0.5f, b.size.width - 1, b.size.height - 1);
    canvas.fillRoundedRect(face, 7, UIColor::whiteColor());
    canvas.strokeRoundedRect(face, 7, kBorderColor, 1);
    // The faint shadow along the inside of the top edge.
    canvas.strokeLine(CGPointMake(b.minX() + 6, b.minY() + 1.5f), CGPointMake(b.maxX() - 6, b.minY() + 1.5f),
                      UIColor::colorWithWhite(0, 0.15f), 1);
  }
  const CGRect inner = CGRectMake(b.minX() + kTextInset, b.minY(), b.size.width - 2 * kTextInset, b.size.height);
  const CGSize lineSize = canvas.measureText(text_.empty() ? "Ag" : text_, font_, 0);
  const CGFloat textWidth = text_.empty() ? 0 : lineSize.width;
  // Text wider than the field scrolls so that its end, where typing goes on, stays in view.
  const CGFloat x = textWidth > inner.size.width ? inner.maxX() - textWidth : inner.minX();
  const CGFloat y = b.midY() - lineSize.height / 2;
  canvas.save();
  canvas.clipToRect(CGRectMake(inner.minX(), b.minY(), inner.size.width + 2, b.size.height));
  if (!text_.empty()) {
    canvas.drawText(text_, CGRectMake(x, y, textWidth + 50, lineSize.height), font_, textColor_, UITextAlignment::Left);
  }
  if (isFirstResponder()) {
    canvas.fillRect(CGRectMake(std::min(x + textWidth + 1, inner.maxX()), y + 1, 2, lineSize.height - 2), kCaretColor);
  }
  canvas.restore();
}
