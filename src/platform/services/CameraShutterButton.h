// The camera picker's shutter: a silver pill with a camera on it.
#pragma once
#include "ui/UIButton.h"

class CameraShutterButton : public UIButton {
 public:
  explicit CameraShutterButton(const CGRect& frame);
  const char* className() const override { return "CameraShutterButton"; }

 protected:
  void drawBackground(Canvas& canvas) override;
};
