// The application's one window: the root of the view tree, which the host composes and feeds touches.
// It draws the status bar over everything while the bar shows.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "ui/UITouch.h"
#include "ui/UIView.h"

class UIStatusBar;

class UIWindow : public UIView {
 public:
  explicit UIWindow(const CGRect& frame);
  ~UIWindow() override;
  const char* className() const override { return "UIWindow"; }
  UIWindow* window() const override { return const_cast<UIWindow*>(this); }

  void makeKeyAndVisible();
  static std::shared_ptr<UIWindow> keyWindow();

  // One finger at `point` (window coordinates). At Began the view under it is hit-tested and keeps
  // the touch until it ends; a new Began while a touch is down cancels the old one first. Moves and
  // ends without a touch down are ignored.
  void sendTouch(UITouchPhase phase, CGPoint point, double timestamp);
  // A key or typed text, for the first responder and on up its chain: the frontmost subview that shows
  // says where they start (a dialog, the keyboard's field, the screens). False when none took it.
  bool sendKey(UIKey key);
  bool sendText(const std::string& text);
  // The mouse wheel over `point`: to the view hit there, and up its chain to the first that scrolls.
  bool sendScrollWheel(CGPoint point, int notches);

  void render(Canvas& canvas) override;
  // The window draws nothing but its background and the bar.
  std::optional<std::vector<CGRect>> drawingChanges(CGFloat) override { return std::vector<CGRect>{}; }
  UIStatusBar& statusBar() const { return *statusBar_; }

 private:
  void deliver(UITouchPhase phase);
  UIResponder* firstResponder(const std::vector<std::shared_ptr<UIView>>& views);

  UITouch touch_;
  std::shared_ptr<UIView> touchView_;  // kept alive while the finger is down, as the phone does
  std::shared_ptr<UIStatusBar> statusBar_;
};
