// A button of the navigation bar: a bezel with a bold title, sized to fit it. The back button
// adds a point on its left.
#pragma once
#include <string>
#include "ui/UIControl.h"

class UINavigationButton : public UIControl {
 public:
  // `pointWidth`: the width of the arrow head on the left, 0 for a plain bezel.
  explicit UINavigationButton(CGFloat pointWidth = 0);
  const char* className() const override { return "UINavigationButton"; }
  std::string describedText() const override { return title_; }

  const std::string& title() const { return title_; }
  // Sizes the button to fit the title, keeping its origin.
  void setTitle(const std::string& title);
  static CGFloat titleWidth(const std::string& title);

  void drawRect(Canvas& canvas, const CGRect& rect) override;
  // The bezel's light lower edge reaches a point below the bounds.
  std::optional<CGRect> pictureRect(const CGRect& bounds) const override {
    return CGRectInset(CGRectUnion(bounds, this->bounds()), -2, -2);
  }

  static constexpr CGFloat kHeight = 30;

 private:
  CGFloat pointWidth_;
  std::string title_;
};
