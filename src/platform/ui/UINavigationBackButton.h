// The navigation bar's back button: a bezel pointing left with the previous screen's title.
#pragma once
#include <string>
#include "ui/UINavigationButton.h"

class UINavigationBackButton : public UINavigationButton {
 public:
  UINavigationBackButton();
  const char* className() const override { return "UINavigationBackButton"; }

  // The previous screen's title, or "Back" when it is empty or too long; sizes the button to fit.
  void setPreviousTitle(const std::string& previousTitle);

  static constexpr CGFloat kMaxTitleWidth = 100;
};
