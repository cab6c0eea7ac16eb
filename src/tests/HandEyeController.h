// The hand-eye test's screen: shows the target view, the intro dialog, and goes back to the menu
// after the result dialog. No banner, no accelerometer.
#pragma once
#include <memory>
#include "tests/HandEyeView.h"
#include "ui/UIAlertView.h"
#include "ui/UIAlertViewDelegate.h"
#include "ui/UIViewController.h"

class MyView;

class HandEyeController : public UIViewController, public UIAlertViewDelegate {
 public:
  static std::shared_ptr<HandEyeController> initWithMain(const std::shared_ptr<MyView>& main);
  const char* className() const override { return "HandEyeController"; }

  void loadView() override;
  void viewWillDisappear(bool animated) override;
  void alertViewClickedButtonAtIndex(UIAlertView& alertView, int buttonIndex) override;

  const std::shared_ptr<HandEyeView>& targetView() const { return hev; }

 private:
  explicit HandEyeController(const std::shared_ptr<MyView>& main);

  std::shared_ptr<HandEyeView> hev;
  bool start = true;  // the intro dialog is up
  std::weak_ptr<MyView> main;
};
