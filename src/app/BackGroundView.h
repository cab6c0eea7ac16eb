// The menu's root view: a faint title picture over the background colour.
#pragma once
#include "ui/UIView.h"

class BackGroundView : public UIView {
 public:
  using UIView::UIView;
  const char* className() const override { return "BackGroundView"; }
  void drawRect(Canvas& canvas, const CGRect& rect) override;
};
