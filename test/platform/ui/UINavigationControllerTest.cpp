#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "graphics/FrameBuffer.h"
#include "ui/UIApplication.h"
#include "ui/UINavigationBackButton.h"
#include "ui/UINavigationBar.h"
#include "ui/UINavigationController.h"
#include "ui/UINavigationControllerDelegate.h"
#include "ui/UIWindow.h"

namespace {
using Log = std::vector<std::string>;

class Screen : public UIViewController {
 public:
  Screen(std::string name, Log& log) : name_(std::move(name)), log_(log) { setTitle(name_); }
  ~Screen() override { log_.push_back(name_ + " gone"); }
  void loadView() override {
    log_.push_back(name_ + " load");
    UIViewController::loadView();
  }
  void viewWillAppear(bool) override { log_.push_back(name_ + " willAppear"); }
  void viewDidAppear(bool) override { log_.push_back(name_ + " didAppear"); }
  void viewWillDisappear(bool) override { log_.push_back(name_ + " willDisappear"); }
  void viewDidDisappear(bool) override { log_.push_back(name_ + " didDisappear"); }

 private:
  std::string name_;
  Log& log_;
};

class Shown : public UINavigationControllerDelegate {
 public:
  explicit Shown(Log& log) : log_(log) {}
  void navigationControllerDidShowViewController(UINavigationController&, UIViewController& vc, bool) override {
    log_.push_back("shown " + vc.title());
  }

 private:
  Log& log_;
};

class UINavigationControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset(std::make_shared<VirtualClock>(0));
    root = std::make_shared<Screen>("Menu", log);
    nav = std::make_shared<UINavigationController>(root);
    nav->setDelegate(shown);
  }

  Log take() { return std::exchange(log, {}); }
  void tap(CGPoint point) {
    window->sendTouch(UITouchPhase::Began, point, RunLoop::main().now());
    window->sendTouch(UITouchPhase::Ended, point, RunLoop::main().now());
  }
  CGPoint backButtonCentre() {
    auto button = nav->navigationBar()->backButton();
    return button->convertPointToWindow(CGPointMake(button->bounds().midX(), button->bounds().midY()));
  }

  Log log;
  std::shared_ptr<Shown> shown = std::make_shared<Shown>(log);
  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<Screen> root;
  std::shared_ptr<UINavigationController> nav;
};
}  // namespace

TEST_F(UINavigationControllerTest, TheTopScreenAppearsWhenTheNavigationViewJoinsAWindow) {
  auto holder = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
  holder->addSubview(nav->view());  // not in a window yet: loaded, not shown
  EXPECT_EQ(take(), Log{"Menu load"});
  window->addSubview(holder);
  EXPECT_EQ(take(), (Log{"Menu willAppear", "Menu didAppear", "shown Menu"}));
  window->addSubview(nav->view());  // moving within the window changes nothing
  EXPECT_TRUE(take().empty());

  EXPECT_EQ(nav->view()->frame(), CGRectMake(0, 20, 320, 460));
  EXPECT_EQ(root->view()->frame(), CGRectMake(0, 0, 320, 416));
  EXPECT_EQ(root->view()->convertPointToWindow(CGPointMake(0, 0)), CGPointMake(0, 64));
  EXPECT_EQ(nav->navigationBar()->title(), "Menu");
  EXPECT_TRUE(nav->navigationBar()->backButton()->isHidden());
}

TEST_F(UINavigationControllerTest, PushAndPopSlideAndCallBackInThePhonesOrder) {
  window->addSubview(nav->view());
  take();
  auto test = std::make_shared<Screen>("Balance Test", log);
  nav->pushViewController(test, true);
  EXPECT_EQ(take(), (Log{"Balance Test load", "Menu willDisappear", "Balance Test willAppear"}));
  EXPECT_EQ(nav->topViewController(), test);
  EXPECT_EQ(test->navigationController(), nav.get());
  EXPECT_EQ(test->view()->frame(), CGRectMake(0, 0, 320, 416));  // the model is final at once
  EXPECT_EQ(nav->navigationBar()->title(), "Balance Test");
  EXPECT_EQ(nav->navigationBar()->backButton()->title(), "Menu");

  RunLoop::main().advance(0.2);
  EXPECT_GT(test->view()->presentationCenter().x, 160);  // still sliding in from the right
  EXPECT_LT(root->view()->presentationCenter().x, 160);
  EXPECT_TRUE(take().empty());
  RunLoop::main().advance(0.2);
  EXPECT_EQ(take(), (Log{"Menu didDisappear", "Balance Test didAppear", "shown Balance Test"}));
  EXPECT_EQ(root->view()->superview(), nullptr);

  // The back button pops; the popped screen goes once it has slid out.
  tap(backButtonCentre());
  EXPECT_EQ(take(), (Log{"Balance Test willDisappear", "Menu willAppear"}));
  EXPECT_EQ(test->navigationController(), nav.get());
  test.reset();
  RunLoop::main().advance(0.4);
  EXPECT_EQ(take(), (Log{"Balance Test didDisappear", "Menu didAppear", "shown Menu", "Balance Test gone"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);  // the root stays
  EXPECT_TRUE(nav->navigationBar()->backButton()->isHidden());
}

TEST_F(UINavigationControllerTest, APushDuringASlideFinishesTheFirstAtOnce) {
  window->addSubview(nav->view());
  auto first = std::make_shared<Screen>("One", log);
  auto second = std::make_shared<Screen>("Two", log);
  nav->pushViewController(first, true);
  RunLoop::main().advance(0.1);
  take();
  nav->pushViewController(second, false);
  EXPECT_EQ(take(), (Log{"Menu didDisappear", "One didAppear", "shown One", "Two load", "One willDisappear",
                         "Two willAppear", "One didDisappear", "Two didAppear", "shown Two"}));
  RunLoop::main().advance(1);
  EXPECT_TRUE(take().empty());  // the cut-short slide calls back nothing more
  EXPECT_EQ(nav->viewControllers().size(), 3u);
  EXPECT_EQ(second->view()->frame(), CGRectMake(0, 0, 320, 416));
  EXPECT_EQ(first->view()->superview(), nullptr);
}

TEST_F(UINavigationControllerTest, BackButtonSaysBackForALongOrEmptyTitleAndTheBarCanHide) {
  struct Case {
    std::string previous, shown;
  } cases[] = {{"Kvorra :*)?", "Kvorra :*)?"}, {"", "Back"}, {std::string(60, 'W'), "Back"}};
  for (const auto& c : cases) {
    root->setTitle(c.previous);
    nav->pushViewController(std::make_shared<Screen>("Next", log), false);
    EXPECT_EQ(nav->navigationBar()->backButton()->title(), c.shown) << c.previous;
    nav->popViewControllerAnimated(false);
  }

  window->addSubview(nav->view());
  nav->setNavigationBarHidden(true, false);
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_TRUE(nav->navigationBar()->isHidden());
  EXPECT_EQ(root->view()->frame(), CGRectMake(0, 0, 320, 460));
  EXPECT_EQ(root->view()->convertPointToWindow(CGPointMake(0, 0)), CGPointMake(0, 20));
  nav->setNavigationBarHidden(false, true);
  EXPECT_FALSE(nav->navigationBar()->isHidden());
  EXPECT_EQ(root->view()->frame(), CGRectMake(0, 0, 320, 416));
}

TEST_F(UINavigationControllerTest, TheComposedScreenShowsTheStatusBarAndTheNavigationBar) {
  window->addSubview(nav->view());
  root->view()->setBackgroundColor(UIColor::whiteColor());
  FrameBuffer frame;
  window->composeInto(frame);
  const UIColor status = frame.colorAt(CGPointMake(160, 18));
  EXPECT_LT(status.red + status.green + status.blue, 0.3f);  // near black at the bar's foot
  const UIColor bar = frame.colorAt(CGPointMake(300, 50));
  EXPECT_GT(bar.blue, bar.red + 0.05f);  // blue-grey
  EXPECT_EQ(frame.colorAt(CGPointMake(160, 300)), UIColor::whiteColor());
}
