// A stack of screens under a navigation bar. It owns the screens on its stack; a popped screen is
// let go once its slide-out has ended (whatever else holds it, a timer or a dialog, keeps it alive).
// Its view holds the bar (44 points) and, below it, the content area with the top screen's view.
// Appearance callbacks go to the top screen once the navigation view is in a window, as on the
// phone: for a push, the old screen's will-disappear, the new one's will-appear, then after the
// slide the old one's did-disappear, the new one's did-appear and the delegate's did-show.
// Made with std::make_shared (the transitions call back through a weak pointer to it).
#pragma once
#include <memory>
#include <optional>
#include <vector>
#include "graphics/Geometry.h"
#include "ui/UIViewController.h"

class UINavigationBar;
class UINavigationControllerDelegate;
class UIView;

class UINavigationController : public UIViewController {
 public:
  explicit UINavigationController(std::shared_ptr<UIViewController> rootViewController);
  ~UINavigationController() override;
  const char* className() const override { return "UINavigationController"; }

  void pushViewController(std::shared_ptr<UIViewController> viewController, bool animated);
  // Returns the popped screen; the root is never popped (null then).
  std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
  std::shared_ptr<UIViewController> topViewController() const;
  // Replaces the whole stack at once, without a slide; the new top screen shows.
  void setViewControllers(std::vector<std::shared_ptr<UIViewController>> viewControllers);
  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }

  bool isNavigationBarHidden() const { return barHidden_; }
  // The content area takes the whole height while the bar is hidden.
  void setNavigationBarHidden(bool hidden, bool animated);
  // Builds the view when needed.
  std::shared_ptr<UINavigationBar> navigationBar();

  std::shared_ptr<UINavigationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UINavigationControllerDelegate>& delegate) { delegate_ = delegate; }

  // Escape presses the back button while it shows.
  bool keyPressed(UIKey key) override;

  // The bar follows the top screen's title and the one below it.
  void updateNavigationBar();

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewWillMoveToWindow(UIWindow* window) override;
  void viewDidMoveToWindow(UIWindow* window) override;

  static constexpr double kTransitionDuration = 0.35;

 private:
  struct Transition {
    std::shared_ptr<UIViewController> from, to;
    bool animated = false;
    bool popped = false;  // `from` has left the stack
    bool notify = false;  // the navigation view is in a window: appearance callbacks go out
  };
  void startTransition(Transition transition);
  void finishTransition();
  CGRect contentFrame();
  void layoutContent();

  std::vector<std::shared_ptr<UIViewController>> stack_;
  std::weak_ptr<UINavigationControllerDelegate> delegate_;
  std::shared_ptr<UINavigationBar> bar_;
  std::shared_ptr<UIView> content_;
  std::optional<Transition> transition_;
  unsigned transitionCount_ = 0;  // tells a finished slide from one that was cut short
  bool barHidden_ = false;
  bool appeared_ = false;  // the view is in a window
};
