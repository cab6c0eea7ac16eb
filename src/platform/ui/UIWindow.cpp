#include "ui/UIWindow.h"

namespace {
std::weak_ptr<UIWindow>& keyWindowSlot() {
  static std::weak_ptr<UIWindow> slot;
  return slot;
}
}  // namespace

UIWindow::UIWindow(const CGRect& frame) : UIView(frame) {}

void UIWindow::makeKeyAndVisible() {
  keyWindowSlot() = std::static_pointer_cast<UIWindow>(shared_from_this());
  setHidden(false);
}

std::shared_ptr<UIWindow> UIWindow::keyWindow() { return keyWindowSlot().lock(); }
