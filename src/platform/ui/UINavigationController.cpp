#include "ui/UINavigationController.h"
#include <algorithm>
#include "foundation/KeptBy.h"
#include "foundation/SharedAs.h"
#include "ui/UINavigationBackButton.h"
#include "ui/UINavigationBar.h"
#include "ui/UINavigationControllerDelegate.h"
#include "ui/UIScreen.h"
#include "ui/UIView.h"
#include "ui/ViewAnimator.h"

namespace {
CGRect offsetX(CGRect rect, CGFloat dx) {
  rect.origin.x += dx;
  return rect;
}
}  // namespace

UINavigationController::UINavigationController(std::shared_ptr<UIViewController> rootViewController) {
  if (!rootViewController) return;
  rootViewController->navigationController_ = this;
  stack_.push_back(std::move(rootViewController));
}

UINavigationController::~UINavigationController() {
  for (const auto& controller : stack_) {
    if (controller->navigationController_ == this) controller->navigationController_ = nullptr;
  }
  if (transition_ && transition_->from && transition_->from->navigationController_ == this) {
    transition_->from->navigationController_ = nullptr;
  }
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<UINavigationBar> UINavigationController::navigationBar() {
  view();
  return bar_;
}

CGRect UINavigationController::contentFrame() {
  CGRect frame = view()->bounds();
  frame.origin = {};
  if (barHidden_) return frame;
  return CGRectMake(0, UINavigationBar::kHeight, frame.size.width, frame.size.height - UINavigationBar::kHeight);
}

void UINavigationController::loadView() {
  auto container = std::make_shared<UIView>(UIScreen::mainScreen().applicationFrame());
  container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setView(container);
  content_ = std::make_shared<UIView>(contentFrame());
  content_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  content_->setClipsToBounds(true);
  container->addSubview(content_);
  bar_ = std::make_shared<UINavigationBar>(CGRectMake(0, 0, container->bounds().size.width, UINavigationBar::kHeight));
  bar_->setHidden(barHidden_);
  bar_->setBackAction(
      keptBy(sharedAs<UINavigationController>(this), &UINavigationController::popViewControllerAnimated, true));
  container->addSubview(bar_);
  if (auto top = topViewController()) {
    auto topView = top->view();
    topView->setFrame(content_->bounds());
    content_->addSubview(topView);
  }
  updateNavigationBar();
}

void UINavigationController::updateNavigationBar() {
  if (!bar_) return;
  std::optional<std::string> previous;
  if (stack_.size() >= 2) previous = stack_[stack_.size() - 2]->title();
  bar_->setItems(stack_.empty() ? std::string() : stack_.back()->title(), previous,
                 stack_.empty() ? nullptr : &stack_.back()->navigationItem());
}

void UINavigationController::pushViewController(std::shared_ptr<UIViewController> viewController, bool animated) {
  if (!viewController || std::find(stack_.begin(), stack_.end(), viewController) != stack_.end()) return;
  finishTransition();
  auto from = topViewController();
  viewController->navigationController_ = this;
  stack_.push_back(viewController);
  updateNavigationBar();
  if (isViewLoaded()) startTransition({from, viewController, animated, false, appeared_});
}

bool UINavigationController::keyPressed(UIKey key) {
  if (key != UIKey::Escape || !bar_) return UIViewController::keyPressed(key);
  const auto& back = bar_->backButton();
  for (const UIView* v = back.get(); v && v != view().get(); v = v->superview().get()) {
    if (v->isHidden() || v->alpha() <= 0) return UIViewController::keyPressed(key);
  }
  back->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  return true;
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
  if (stack_.size() < 2) return nullptr;
  finishTransition();
  auto from = stack_.back();
  stack_.pop_back();
  updateNavigationBar();
  if (isViewLoaded()) {
    startTransition({from, topViewController(), animated, true, appeared_});
  } else {
    from->navigationController_ = nullptr;
  }
  return from;
}

void UINavigationController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> viewControllers) {
  if (viewControllers.empty()) return;
  finishTransition();
  auto from = topViewController();
  for (const auto& controller : stack_) {
    if (controller->navigationController_ == this) controller->navigationController_ = nullptr;
  }
  stack_ = std::move(viewControllers);
  for (const auto& controller : stack_) controller->navigationController_ = this;
  updateNavigationBar();
  if (!isViewLoaded()) return;
  if (from == topViewController()) from = nullptr;
  // An old top screen that left the stack goes as a popped one does.
  const bool left = from && std::find(stack_.begin(), stack_.end(), from) == stack_.end();
  startTransition({from, topViewController(), false, left, appeared_});
}

void UINavigationController::startTransition(Transition transition) {
  auto toView = transition.to->view();
  const CGRect frame = content_->bounds();
  const bool slides = transition.animated && transition.from;
  // A pushed screen comes in from the right, the one uncovered by a pop from the left.
  const CGFloat dx = transition.popped ? -frame.size.width : frame.size.width;
  toView->setFrame(slides ? offsetX(frame, dx) : frame);
  if (transition.notify) {
    if (transition.from) transition.from->viewWillDisappear(transition.animated);
    transition.to->viewWillAppear(transition.animated);
  }
  content_->addSubview(toView);
  auto fromView = transition.from ? transition.from->view() : nullptr;
  transition_ = std::move(transition);
  const unsigned id = ++transitionCount_;
  if (!slides) return finishTransition();

  // No touches while the screens slide.
  content_->setUserInteractionEnabled(false);
  bar_->setUserInteractionEnabled(false);
  std::weak_ptr<UIViewController> weak = weak_from_this();
  UIView::animateWithDuration(
      kTransitionDuration,
      [&] {
        toView->setFrame(frame);
        fromView->setFrame(offsetX(frame, -dx));
      },
      [weak, id](bool) {
        auto self = weak.lock();
        if (!self) return;
        auto& nav = static_cast<UINavigationController&>(*self);
        if (nav.transitionCount_ == id) nav.finishTransition();
      });
}

void UINavigationController::finishTransition() {
  if (!transition_) return;
  const Transition transition = std::move(*transition_);
  transition_.reset();
  ++transitionCount_;  // a slide still running no longer finishes anything
  content_->setUserInteractionEnabled(true);
  bar_->setUserInteractionEnabled(true);
  auto toView = transition.to->view();
  ViewAnimator::shared().removeAnimations(*toView);
  toView->setFrame(content_->bounds());
  if (transition.from) {
    auto fromView = transition.from->view();
    ViewAnimator::shared().removeAnimations(*fromView);
    if (fromView->superview() == content_) fromView->removeFromSuperview();
  }
  if (transition.notify) {
    if (transition.from) transition.from->viewDidDisappear(transition.animated);
    transition.to->viewDidAppear(transition.animated);
    if (auto delegate = this->delegate()) {
      delegate->navigationControllerDidShowViewController(*this, *transition.to, transition.animated);
    }
  }
  if (transition.popped && transition.from->navigationController_ == this) {
    transition.from->navigationController_ = nullptr;
  }
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  if (hidden == barHidden_) return;
  barHidden_ = hidden;
  if (!isViewLoaded()) return;
  const CGFloat width = view()->bounds().size.width;
  const CGRect shown = CGRectMake(0, 0, width, UINavigationBar::kHeight);
  const CGRect above = CGRectMake(0, -UINavigationBar::kHeight, width, UINavigationBar::kHeight);
  if (!animated) {
    bar_->setHidden(hidden);
    layoutContent();
    return;
  }
  // The bar slides up out of sight, or down into place, while the content follows it.
  if (!hidden) {
    bar_->setFrame(above);
    bar_->setHidden(false);
  }
  std::weak_ptr<UIViewController> weak = weak_from_this();
  UIView::animateWithDuration(
      kTransitionDuration,
      [&] {
        bar_->setFrame(hidden ? above : shown);
        layoutContent();
      },
      [weak, shown](bool) {
        auto self = weak.lock();
        if (!self) return;
        auto& nav = static_cast<UINavigationController&>(*self);
        if (!nav.barHidden_) return;
        nav.bar_->setHidden(true);
        nav.bar_->setFrame(shown);
      });
}

void UINavigationController::layoutContent() {
  content_->setFrame(contentFrame());
  if (auto top = topViewController(); top && top->isViewLoaded()) top->view()->setFrame(content_->bounds());
}

void UINavigationController::viewWillAppear(bool animated) {
  if (auto top = topViewController()) top->viewWillAppear(animated);
}

void UINavigationController::viewDidAppear(bool animated) {
  auto top = topViewController();
  if (!top) return;
  top->viewDidAppear(animated);
  if (auto delegate = this->delegate()) delegate->navigationControllerDidShowViewController(*this, *top, animated);
}

void UINavigationController::viewWillDisappear(bool animated) {
  if (auto top = topViewController()) top->viewWillDisappear(animated);
}

void UINavigationController::viewDidDisappear(bool animated) {
  if (auto top = topViewController()) top->viewDidDisappear(animated);
}

void UINavigationController::viewWillMoveToWindow(UIWindow* window) {
  if (window && !appeared_) viewWillAppear(false);
  if (!window && appeared_) viewWillDisappear(false);
}

void UINavigationController::viewDidMoveToWindow(UIWindow* window) {
  if (window && !appeared_) {
    appeared_ = true;
    viewDidAppear(false);
  } else if (!window && appeared_) {
    appeared_ = false;
    viewDidDisappear(false);
  }
}
