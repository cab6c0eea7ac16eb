// A screen: owns a root view built on first use (loadView, then viewDidLoad) and is told as it
// appears and disappears. It is the next responder of its root view.
#pragma once
#include <memory>
#include <string>
#include "ui/UINavigationItem.h"
#include "ui/UIResponder.h"
#include "ui/UIView.h"

class UINavigationController;
class UIWindow;

enum class UIInterfaceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

class UIViewController : public UIResponder, public std::enable_shared_from_this<UIViewController> {
 public:
  UIViewController();
  ~UIViewController() override;
  UIViewController(const UIViewController&) = delete;
  UIViewController& operator=(const UIViewController&) = delete;

  // The class name shown in dumps of the navigation stack.
  virtual const char* className() const { return "UIViewController"; }

  // Loads the view when there is none yet.
  std::shared_ptr<UIView> view();
  void setView(std::shared_ptr<UIView> view);
  bool isViewLoaded() const { return view_ != nullptr; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title);

  // The navigation controller whose stack holds this controller, or null.
  UINavigationController* navigationController() const { return navigationController_; }
  // The title view and right button the navigation bar shows while this screen is on top.
  UINavigationItem& navigationItem() { return navigationItem_; }

  // Covers the whole application frame with `modal`'s view, sliding it up from the bottom when
  // animated, and holds `modal` until it is dismissed. One at a time.
  void presentModalViewController(std::shared_ptr<UIViewController> modal, bool animated);
  // Sent to the presenter or to the presented screen: the presented screen slides down and goes.
  void dismissModalViewControllerAnimated(bool animated);
  const std::shared_ptr<UIViewController>& modalViewController() const { return modalViewController_; }
  // The screen that presented this one, while it is presented.
  UIViewController* parentViewController() const { return parentViewController_; }

  virtual bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) {
    return orientation == UIInterfaceOrientation::Portrait;
  }
  // Screens are portrait only.
  UIInterfaceOrientation interfaceOrientation() const { return UIInterfaceOrientation::Portrait; }

  // Builds the view; the default is a plain view with the screen's application frame.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) {}
  virtual void viewDidAppear(bool animated) {}
  virtual void viewWillDisappear(bool animated) {}
  virtual void viewDidDisappear(bool animated) {}
  virtual void didReceiveMemoryWarning() {}

  // The root view's superview.
  UIResponder* nextResponder() const override;

  // Told when the root view is about to join or leave (null) a window, and after. Plain controllers
  // take no notice, as on the phone; a navigation controller shows its top screen then.
  virtual void viewWillMoveToWindow(UIWindow* window) {}
  virtual void viewDidMoveToWindow(UIWindow* window) {}

  static constexpr double kModalTransitionDuration = 0.35;

 private:
  friend class UINavigationController;

  std::shared_ptr<UIView> view_;
  std::string title_;
  UINavigationController* navigationController_ = nullptr;  // cleared when it lets go of this one
  UINavigationItem navigationItem_;
  std::shared_ptr<UIViewController> modalViewController_;
  UIViewController* parentViewController_ = nullptr;  // cleared when the presenter goes or dismisses
};
