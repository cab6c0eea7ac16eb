// What a screen shows in the navigation bar while it is on top: a view in place of its title and a
// button on the right. The bar follows every change.
#pragma once
#include <functional>
#include <memory>

class UIBarButtonItem;
class UIView;

class UINavigationItem {
 public:
  const std::shared_ptr<UIView>& titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<UIView> view);
  const std::shared_ptr<UIBarButtonItem>& rightBarButtonItem() const { return rightBarButtonItem_; }
  void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item);

  // Called after each change (the owning screen tells its navigation controller).
  void setChangeHandler(std::function<void()> changed) { changed_ = std::move(changed); }

 private:
  std::shared_ptr<UIView> titleView_;
  std::shared_ptr<UIBarButtonItem> rightBarButtonItem_;
  std::function<void()> changed_;
};
