// What a text field asks its delegate: whether editing may begin, and what the return key does.
#pragma once

class UITextField;

class UITextFieldDelegate {
 public:
  virtual ~UITextFieldDelegate() = default;
  // False keeps the field from taking the keyboard.
  virtual bool textFieldShouldBeginEditing(UITextField& textField) { return true; }
  // The keyboard's return key was touched (or typed); the field itself does nothing more.
  virtual bool textFieldShouldReturn(UITextField& textField) { return true; }
};
