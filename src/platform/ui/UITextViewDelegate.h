// What a text view's delegate adopts. The application's text views are read-only, so nothing is asked.
#pragma once

class UITextViewDelegate {
 public:
  virtual ~UITextViewDelegate() = default;
};
