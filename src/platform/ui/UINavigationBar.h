// The phone's 44-point navigation bar: blue-grey bezel, the top screen's title in bold white in the
// middle and, when there is a screen to go back to, the back button on the left.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "ui/UIView.h"

class UILabel;
class UINavigationBackButton;
class UINavigationButton;
class UIBarButtonItem;
class UINavigationItem;

class UINavigationBar : public UIView {
 public:
  explicit UINavigationBar(const CGRect& frame);
  const char* className() const override { return "UINavigationBar"; }

  // The title and the previous screen's title; no back button without a previous screen. The top
  // screen's item, when given, puts its title view in place of the title and its right button on
  // the right.
  void setItems(const std::string& title, const std::optional<std::string>& previousTitle,
                const UINavigationItem* item = nullptr);
  std::string title() const;
  // Shown only while there is a previous screen.
  const std::shared_ptr<UINavigationBackButton>& backButton() const { return backButton_; }
  // Shown only while the top screen's item has a right button.
  const std::shared_ptr<UINavigationButton>& rightButton() const { return rightButton_; }
  void setBackAction(std::function<void()> action);

  void setFrame(const CGRect& frame) override;
  void drawRect(Canvas& canvas, const CGRect& rect) override;
  // The bar's face depends on its bounds alone; the title and buttons are subviews.
  std::optional<CGRect> pictureRect(const CGRect& bounds) const override { return CGRectUnion(bounds, this->bounds()); }

  static constexpr CGFloat kHeight = 44;

 private:
  void layoutTitle();

  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UINavigationBackButton> backButton_;
  std::shared_ptr<UINavigationButton> rightButton_;
  std::shared_ptr<UIView> titleView_;
  std::weak_ptr<UIBarButtonItem> rightItem_;
};
