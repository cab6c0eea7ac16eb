#include "ui/UINavigationItem.h"
#include "ui/UIBarButtonItem.h"
#include "ui/UIView.h"

void UINavigationItem::setTitleView(std::shared_ptr<UIView> view) {
  titleView_ = std::move(view);
  if (changed_) changed_();
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
  rightBarButtonItem_ = std::move(item);
  if (changed_) changed_();
}
