#include "ui/UIBarButtonItem.h"

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithTitle(std::string title, UIBarButtonItemStyle style,
                                                                 Action action) {
  std::shared_ptr<UIBarButtonItem> item(new UIBarButtonItem());
  item->title_ = std::move(title);
  item->style_ = style;
  item->action_ = std::move(action);
  return item;
}

void UIBarButtonItem::sendAction() const {
  if (action_) action_();
}
