#include "ui/UIWindow.h"
#include "foundation/LaunchContext.h"
#include "foundation/SharedAs.h"
#include "ui/UIApplication.h"
#include "ui/UIScreen.h"
#include "ui/UIStatusBar.h"

namespace {
struct KeyWindow {
  std::weak_ptr<UIWindow> window;
};
std::weak_ptr<UIWindow>& keyWindowSlot() { return LaunchContext::current().part<KeyWindow>().window; }
}  // namespace

UIWindow::UIWindow(const CGRect& frame)
    : UIView(frame),
      statusBar_(std::make_shared<UIStatusBar>(CGRectMake(0, 0, frame.size.width, UIScreen::kStatusBarHeight))) {}

UIWindow::~UIWindow() = default;

void UIWindow::makeKeyAndVisible() {
  keyWindowSlot() = sharedAs<UIWindow>(this);
  setHidden(false);
}

std::shared_ptr<UIWindow> UIWindow::keyWindow() { return keyWindowSlot().lock(); }

void UIWindow::sendTouch(UITouchPhase phase, CGPoint point, double timestamp) {
  if (phase == UITouchPhase::Began) {
    if (touchView_) deliver(UITouchPhase::Cancelled);
    touchView_ = hitTest(point);
    if (!touchView_) return;
    touch_ = UITouch{};
    touch_.windowLocation = touch_.previousWindowLocation = point;
    touch_.view = touchView_;
  } else {
    if (!touchView_) return;
    touch_.previousWindowLocation = touch_.windowLocation;
    touch_.windowLocation = point;
  }
  touch_.timestamp = timestamp;
  deliver(phase == UITouchPhase::Stationary ? UITouchPhase::Moved : phase);
}

void UIWindow::deliver(UITouchPhase phase) {
  touch_.phase = phase;
  UIEvent event;
  event.timestamp = touch_.timestamp;
  const std::set<UITouch*> touches{&touch_};
  auto view = touchView_;  // the handler may end the touch (a new launch, a dialog)
  switch (phase) {
    case UITouchPhase::Began:
      view->touchesBegan(touches, &event);
      break;
    case UITouchPhase::Moved:
    case UITouchPhase::Stationary:
      view->touchesMoved(touches, &event);
      break;
    case UITouchPhase::Ended:
      touchView_.reset();
      view->touchesEnded(touches, &event);
      break;
    case UITouchPhase::Cancelled:
      touchView_.reset();
      view->touchesCancelled(touches, &event);
      break;
  }
}

UIResponder* UIWindow::firstResponder(const std::vector<std::shared_ptr<UIView>>& views) {
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    if ((*it)->isHidden() || (*it)->alpha() <= 0) continue;
    if (auto* responder = (*it)->keyResponder()) return responder;
  }
  return this;
}

// The subviews are held while they answer: the keyboard leaves the window when it serves no field, a
// responder's answer may take it out.
bool UIWindow::sendKey(UIKey key) {
  const auto views = subviews();
  return firstResponder(views)->keyPressed(key);
}

bool UIWindow::sendText(const std::string& text) {
  const auto views = subviews();
  return firstResponder(views)->typeText(text);
}

bool UIWindow::sendScrollWheel(CGPoint point, int notches) {
  auto view = hitTest(point);
  return view && view->scrollWheel(point, notches);
}

void UIWindow::render(Canvas& canvas) {
  UIView::render(canvas);
  if (isHidden() || UIApplication::sharedApplication().isStatusBarHidden()) return;
  statusBar_->render(canvas);
}
