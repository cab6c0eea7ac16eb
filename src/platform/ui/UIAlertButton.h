// A button of an alert: a glossy rounded rectangle with a white bold title.
#pragma once
#include "ui/UIButton.h"

class UIAlertButton : public UIButton {
 public:
  explicit UIAlertButton(const std::string& title);

 protected:
  void drawBackground(Canvas& canvas) override;
};
