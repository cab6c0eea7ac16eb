#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "RecordingCanvas.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "ui/UIApplication.h"
#include "ui/UIStatusBar.h"
#include "ui/UIViewController.h"
#include "ui/UIWindow.h"

namespace {
using Log = std::vector<std::string>;

// Takes the touches it is told to and logs them; passes the others on.
class TouchView : public UIView {
 public:
  TouchView(const CGRect& frame, std::string name, Log& log, bool handles)
      : UIView(frame), name_(std::move(name)), log_(log), handles_(handles) {}
  void touchesBegan(const std::set<UITouch*>& t, UIEvent* e) override {
    if (!note("began", t)) UIResponder::touchesBegan(t, e);
  }
  void touchesMoved(const std::set<UITouch*>& t, UIEvent* e) override {
    if (!note("moved", t)) UIResponder::touchesMoved(t, e);
  }
  void touchesEnded(const std::set<UITouch*>& t, UIEvent* e) override {
    if (!note("ended", t)) UIResponder::touchesEnded(t, e);
  }
  void touchesCancelled(const std::set<UITouch*>& t, UIEvent* e) override {
    if (!note("cancelled", t)) UIResponder::touchesCancelled(t, e);
  }

 private:
  bool note(const char* what, const std::set<UITouch*>& touches) {
    if (!handles_) return false;
    const CGPoint p = (*touches.begin())->locationInView(this);
    log_.push_back(name_ + " " + what + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    return true;
  }
  std::string name_;
  Log& log_;
  bool handles_;
};

class Controller : public UIViewController {
 public:
  explicit Controller(Log& log) : log_(log) {}
  void touchesBegan(const std::set<UITouch*>&, UIEvent*) override { log_.push_back("controller began"); }

 private:
  Log& log_;
};

class UIWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset(std::make_shared<VirtualClock>(0));
  }

  Log log;
  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
};
}  // namespace

TEST_F(UIWindowTest, TheViewTouchedAtTheStartGetsTheWholeTouchInItsOwnCoordinates) {
  auto left = std::make_shared<TouchView>(CGRectMake(0, 0, 160, 480), "left", log, true);
  auto right = std::make_shared<TouchView>(CGRectMake(160, 0, 160, 480), "right", log, true);
  window->addSubview(left);
  window->addSubview(right);

  window->sendTouch(UITouchPhase::Began, CGPointMake(100, 50), 1.0);
  window->sendTouch(UITouchPhase::Moved, CGPointMake(200, 60), 1.1);  // across into the other view
  window->sendTouch(UITouchPhase::Ended, CGPointMake(210, 70), 1.2);
  window->sendTouch(UITouchPhase::Moved, CGPointMake(10, 10), 1.3);  // no finger down: ignored
  window->sendTouch(UITouchPhase::Began, CGPointMake(170, 5), 2.0);
  window->sendTouch(UITouchPhase::Began, CGPointMake(5, 5), 2.1);  // a lost touch-up: the old touch is cancelled
  EXPECT_EQ(log, (Log{"left began 100,50", "left moved 200,60", "left ended 210,70", "right began 10,5",
                      "right cancelled 10,5", "left began 5,5"}));
}

TEST_F(UIWindowTest, UnhandledTouchesGoToTheViewsControllerThenUpTheTree) {
  auto outer = std::make_shared<TouchView>(CGRectMake(0, 0, 320, 480), "outer", log, true);
  auto screen = std::make_shared<TouchView>(CGRectMake(0, 20, 320, 460), "screen", log, false);
  auto inner = std::make_shared<TouchView>(CGRectMake(0, 0, 100, 100), "inner", log, false);
  window->addSubview(outer);
  outer->addSubview(screen);
  screen->addSubview(inner);

  window->sendTouch(UITouchPhase::Began, CGPointMake(10, 30), 0);
  window->sendTouch(UITouchPhase::Ended, CGPointMake(10, 30), 0);
  EXPECT_EQ(log, (Log{"outer began 10,30", "outer ended 10,30"}));

  log.clear();
  auto controller = std::make_shared<Controller>(log);
  controller->setView(screen);
  window->sendTouch(UITouchPhase::Began, CGPointMake(10, 30), 0);
  window->sendTouch(UITouchPhase::Ended, CGPointMake(10, 30), 0);
  // The controller takes the touch-down; the touch-up it does not handle goes on to the superview.
  EXPECT_EQ(log, (Log{"controller began", "outer ended 10,30"}));

  log.clear();
  controller.reset();  // the view outlives its controller: the chain skips it
  window->sendTouch(UITouchPhase::Began, CGPointMake(10, 30), 0);
  EXPECT_EQ(log, (Log{"outer began 10,30"}));
}

TEST_F(UIWindowTest, TheStatusBarIsDrawnLastWithTheDeviceClockWhileItShows) {
  RunLoop::main().reset(std::make_shared<VirtualClock>(1284681600 + 9 * 3600 + 41 * 60));
  setenv("TZ", "UTC", 1);
  tzset();
  auto content = std::make_shared<UIView>(CGRectMake(0, 20, 320, 460));
  window->addSubview(content);
  RecordingCanvas canvas;
  window->render(canvas);
  ASSERT_FALSE(canvas.texts.empty());
  EXPECT_EQ(canvas.texts.back().text, "9:41 AM");
  EXPECT_EQ(canvas.texts.front().text, "Carrier");

  UIApplication::sharedApplication().setStatusBarHidden(true, false);
  RecordingCanvas hidden;
  window->render(hidden);
  EXPECT_TRUE(hidden.texts.empty());
  EXPECT_EQ(UIStatusBar::clockText(1284681600 + 13 * 3600 + 5 * 60), "1:05 PM");
}
