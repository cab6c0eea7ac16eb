// Read-only text wrapped into the view, inset from its edges as on the phone.
#pragma once
#include "ui/TextContentView.h"
#include "ui/UITextViewDelegate.h"

class UITextView : public TextContentView {
 public:
  static constexpr CGFloat kInset = 8;

  explicit UITextView(const CGRect& frame = {}) : TextContentView(frame, UIFont::systemFontOfSize(12)) {}
  const char* className() const override { return "UITextView"; }

  // Editing is not offered: the flag is kept for the callers that clear it.
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }
  // Kept, never called: read-only text views have nothing to ask their delegate.
  UITextViewDelegate* delegate() const { return delegate_; }
  void setDelegate(UITextViewDelegate* delegate) { delegate_ = delegate; }

  void drawRect(Canvas& canvas, const CGRect& rect) override;

 private:
  bool editable_ = true;
  UITextViewDelegate* delegate_ = nullptr;
};
