// The navigation bar's back button: a bezel pointing left with the previous screen's title.
#pragma once
#include <string>
#include "ui/UIControl.h"

class UINavigationBackButton : public UIControl {
 public:
  UINavigationBackButton();
  const char* className() const override { return "UINavigationBackButton"; }
  std::string describedText() const override { return title_; }

  const std::string& title() const { return title_; }
  // The previous screen's title, or "Back" when it is empty or too long; sizes the button to fit.
  void setPreviousTitle(const std::string& previousTitle);

  void drawRect(Canvas& canvas, const CGRect& rect) override;

  static constexpr CGFloat kMaxTitleWidth = 100;

 private:
  std::string title_;
};
