// The on-screen keyboard, drawn in the phone's style across the bottom of the window while a text
// field is the first responder. Its keys type into that field when touched; the hosts' keys and
// typing reach it first when it is in front (the desktop's real keyboard, the script host's `type`
// and `key return`).
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "ui/UIView.h"

class UITextField;

class UIKeyboard : public UIView {
 public:
  static constexpr CGFloat kHeight = 216;

  explicit UIKeyboard(const CGRect& frame);
  const char* className() const override { return "UIKeyboard"; }

  // The field the keyboard types into: the first responder while it is still in a window, else null.
  static std::shared_ptr<UITextField> activeField();
  // The keyboard on screen, or null.
  static std::shared_ptr<UIKeyboard> shown();

  // The text field's side of first-responder changes.
  static void attach(const std::shared_ptr<UITextField>& field);
  static void detach(const UITextField& field);
  static const UITextField* firstResponder();

  bool isShifted() const { return shifted_; }

  // Keys from the host type into the field as the keyboard's own do; the others go on up that
  // field's responder chain.
  // Serving no field (its screen has left the window), it lets go of the field and takes no keys.
  UIResponder* keyResponder() override { return activeField() ? this : nullptr; }
  bool keyPressed(UIKey key) override;
  bool typeText(const std::string& text) override;

  void render(Canvas& canvas) override;
  std::shared_ptr<UIView> hitTest(CGPoint point) override;
  void drawRect(Canvas& canvas, const CGRect& rect) override;
  void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event) override;

 private:
  enum class KeyKind { Character, Shift, Backspace, Page, Space, Return };
  struct Key {
    KeyKind kind;
    CGRect frame;
    std::string label;
  };
  enum class Page { Letters, Numbers };

  // Whether the field it serves is in the keyboard's window.
  bool isServing() const;
  void layoutKeys();
  int keyAt(CGPoint point) const;
  void press(const Key& key);
  // After an edit: the shift key follows the field's capitalization rule.
  void followField();
  void drawKey(Canvas& canvas, const Key& key, bool pressed) const;

  std::vector<Key> keys_;
  Page page_ = Page::Letters;
  bool shifted_ = false;
  int pressed_ = -1;
};
