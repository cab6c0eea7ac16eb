#include "ui/UIViewController.h"
#include "ui/UINavigationController.h"
#include "ui/UIScreen.h"
#include "ui/UIView.h"

UIViewController::~UIViewController() {
  // The view may live on in someone else's tree: it must not lead touches to a dead controller.
  if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
}

std::shared_ptr<UIView> UIViewController::view() {
  if (!view_) {
    loadView();
    if (!view_) UIViewController::loadView();
    viewDidLoad();
  }
  return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
  if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
  view_ = std::move(view);
  if (view_) view_->setViewController(this);
}

void UIViewController::loadView() { setView(std::make_shared<UIView>(UIScreen::mainScreen().applicationFrame())); }

void UIViewController::setTitle(std::string title) {
  title_ = std::move(title);
  if (navigationController_) navigationController_->updateNavigationBar();
}

UIResponder* UIViewController::nextResponder() const { return view_ ? view_->superview().get() : nullptr; }
