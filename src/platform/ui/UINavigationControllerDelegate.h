// Told by a navigation controller when a screen has come on top and its transition has ended.
#pragma once

class UINavigationController;
class UIViewController;

class UINavigationControllerDelegate {
 public:
  virtual ~UINavigationControllerDelegate() = default;
  virtual void navigationControllerDidShowViewController(UINavigationController& navigationController,
                                                         UIViewController& viewController, bool animated) {}
};
