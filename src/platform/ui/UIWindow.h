// The application's one window: the root of the view tree, which the host composes and feeds touches.
#pragma once
#include <memory>
#include "ui/UIView.h"

class UIWindow : public UIView {
 public:
  explicit UIWindow(const CGRect& frame);
  const char* className() const override { return "UIWindow"; }
  UIWindow* window() const override { return const_cast<UIWindow*>(this); }

  void makeKeyAndVisible();
  static std::shared_ptr<UIWindow> keyWindow();
};
