// A one-line editable text field. While it is the first responder the on-screen keyboard (UIKeyboard)
// is up and types into it; its return key is reported to the delegate.
#pragma once
#include <memory>
#include <string>
#include "graphics/UIFont.h"
#include "ui/UIControl.h"
#include "ui/UITextFieldDelegate.h"

enum class UITextBorderStyle { None, RoundedRect };
enum class UIReturnKeyType { Default, Done };
enum class UIKeyboardType { Default, ASCIICapable };
enum class UITextAutocorrectionType { Default, No, Yes };
// Sentences: the keyboard starts an empty field with its shift key on.
enum class UITextAutocapitalizationType { None, Sentences };

class UITextField : public UIControl {
 public:
  explicit UITextField(const CGRect& frame = {});
  const char* className() const override { return "UITextField"; }
  std::string describedText() const override { return text_; }

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  const UIFont& font() const { return font_; }
  void setFont(const UIFont& font) { font_ = font; }
  const UIColor& textColor() const { return textColor_; }
  void setTextColor(const UIColor& color) { textColor_ = color; }
  UITextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(UITextBorderStyle style) { borderStyle_ = style; }

  UIReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(UIReturnKeyType type) { returnKeyType_ = type; }
  UIKeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }
  UITextAutocorrectionType autocorrectionType() const { return autocorrectionType_; }
  void setAutocorrectionType(UITextAutocorrectionType type) { autocorrectionType_ = type; }
  UITextAutocapitalizationType autocapitalizationType() const { return autocapitalizationType_; }
  void setAutocapitalizationType(UITextAutocapitalizationType type) { autocapitalizationType_ = type; }

  std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UITextFieldDelegate>& delegate) { delegate_ = delegate; }

  // Takes the keyboard: false when the field is not in a window or its delegate refuses.
  bool becomeFirstResponder();
  // Gives the keyboard back; false when the field did not have it.
  bool resignFirstResponder();
  bool isFirstResponder() const;

  // What the keyboard does to the field.
  void insertText(const std::string& text);
  void deleteBackward();
  void returnKeyPressed();

  void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override;
  void drawRect(Canvas& canvas, const CGRect& rect) override;
  // A field that leaves the window gives the keyboard back, so the keyboard leaves with its screen.
  void didMoveToWindow() override;

  static constexpr CGFloat kTextInset = 8;

 private:
  std::string text_;
  UIFont font_ = UIFont::systemFontOfSize(12);
  UIColor textColor_ = UIColor::blackColor();
  UITextBorderStyle borderStyle_ = UITextBorderStyle::None;
  UIReturnKeyType returnKeyType_ = UIReturnKeyType::Default;
  UIKeyboardType keyboardType_ = UIKeyboardType::Default;
  UITextAutocorrectionType autocorrectionType_ = UITextAutocorrectionType::Default;
  UITextAutocapitalizationType autocapitalizationType_ = UITextAutocapitalizationType::Sentences;
  std::weak_ptr<UITextFieldDelegate> delegate_;
};
