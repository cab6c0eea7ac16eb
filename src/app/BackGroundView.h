// The menu's root view: a faint title picture over the background colour.
#pragma once
#include "ui/UIView.h"

class BackGroundView : public UIView {
 public:
  using UIView::UIView;
  const char* className() const override { return "BackGroundView"; }
  void drawRect(Canvas& canvas, const CGRect& rect) override;
  // The picture never changes: it is scaled once into the view's picture and copied in each frame.
  std::optional<CGRect> pictureRect(const CGRect& bounds) const override { return bounds; }
};
