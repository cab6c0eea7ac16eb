/*
 * Builds a controller's root view on first request and keeps the view's pointer back to its
 * controller in step with that. Presenting links two controllers, a strong pointer to the
 * presented one and a raw pointer back, and puts the presented view straight into the window.
 * Dismissing cuts both links first and then moves the view out.
 */
#include "ui/UIViewController.h"
#include "ui/UINavigationController.h"
#include "ui/UIScreen.h"
#include "ui/UIView.h"
#include "ui/UIWindow.h"

UIViewController::UIViewController() {
  navigationItem_.setChangeHandler([this] {
    if (navigationController_) navigationController_->updateNavigationBar();
  });
}

UIViewController::~UIViewController() {
  if (modalViewController_ && modalViewController_->parentViewController_ == this) {
    modalViewController_->parentViewController_ = nullptr;
  }
  // The view may live on in someone else's tree: it must not lead touches to a dead controller.
  if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
}

std::shared_ptr<UIView> UIViewController::view() {
  if (!view_) {
    // An override has to call setView before it calls view(), which would come back here for as
    // long as view_ is null.
    loadView();
    // An override may leave view_ null; the qualified call bypasses it, so viewDidLoad has a view
    // to work with.
    if (!view_) UIViewController::loadView();
    viewDidLoad();
  }
  return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
  // The old view is detached only if it still points here, since another controller may have taken
  // it over.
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

void UIViewController::presentModalViewController(std::shared_ptr<UIViewController> modal, bool animated) {
  if (!modal || modalViewController_ || modal->parentViewController_) return;
  // Asking for the window loads this view if needed. Nothing is linked yet, so returning without a
  // window leaves both controllers unchanged.
  UIWindow* window = view()->window();
  if (!window) return;
  modalViewController_ = modal;
  modal->parentViewController_ = this;
  auto modalView = modal->view();
  const CGRect frame = UIScreen::mainScreen().applicationFrame();
  CGRect below = frame;
  // A window 480 points high puts the starting frame at y 480, just under its bottom edge.
  below.origin.y = window->bounds().size.height;
  modalView->setFrame(animated ? below : frame);
  window->addSubview(modalView);
  if (animated) UIView::animateWithDuration(kModalTransitionDuration, [&] { modalView->setFrame(frame); });
}

void UIViewController::dismissModalViewControllerAnimated(bool animated) {
  if (!modalViewController_) {
    // A presented screen with no modal of its own passes the call to its presenter; one that has a
    // modal dismisses that instead.
    if (parentViewController_) parentViewController_->dismissModalViewControllerAnimated(animated);
    return;
  }
  // Both links are cut before the slide, so another modal can be presented while this one is still
  // leaving.
  auto modal = std::move(modalViewController_);
  modalViewController_.reset();
  modal->parentViewController_ = nullptr;
  auto modalView = modal->view();
  auto superview = modalView->superview();
  if (!animated || !superview) return modalView->removeFromSuperview();
  // No touches reach it while it leaves; the completion keeps it alive until it is out of sight.
  modalView->setUserInteractionEnabled(false);
  CGRect below = modalView->frame();
  below.origin.y = superview->bounds().size.height;
  UIView::animateWithDuration(
      kModalTransitionDuration, [&] { modalView->setFrame(below); },
      [modal, modalView](bool) {
        modalView->removeFromSuperview();
        modalView->setUserInteractionEnabled(true);
      });
}
