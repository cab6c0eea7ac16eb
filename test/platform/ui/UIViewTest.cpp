#include <gtest/gtest.h>
#include "RecordingCanvas.h"
#include "foundation/LaunchContext.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "nlohmann/json.hpp"
#include "ui/UIApplication.h"
#include "ui/UIScreen.h"
#include "ui/UIView.h"
#include "ui/UIWindow.h"
#include "ui/ViewTreeDescription.h"

namespace {
void expectPoint(CGPoint actual, CGPoint expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}
}  // namespace

TEST(UIViewTest, FrameCenterAndTransformAgreeAndPointsConvertBothWays) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
  auto outer = std::make_shared<UIView>(CGRectMake(0, 20, 320, 460));
  auto inner = std::make_shared<UIView>(CGRectMake(80, 140, 160, 160));
  window->addSubview(outer);
  outer->addSubview(inner);

  EXPECT_EQ(inner->center(), CGPointMake(160, 220));
  expectPoint(inner->convertPointToWindow(CGPointMake(0, 0)), CGPointMake(80, 160));
  expectPoint(inner->convertPointFromWindow(CGPointMake(80, 160)), CGPointMake(0, 0));

  // A quarter turn about the centre: the frame is the turned box, the centre stays.
  inner->setFrame(CGRectMake(80, 140, 160, 80));
  inner->setTransform(CGAffineTransformMakeRotation(static_cast<CGFloat>(M_PI / 2)));
  const CGRect turned = inner->frame();
  EXPECT_NEAR(turned.origin.x, 120, 1e-3);
  EXPECT_NEAR(turned.origin.y, 100, 1e-3);
  EXPECT_NEAR(turned.size.width, 80, 1e-3);
  EXPECT_NEAR(turned.size.height, 160, 1e-3);
  // The view's top-left corner now lies at the turned box's top-right.
  expectPoint(inner->convertPointToView(CGPointMake(0, 0), outer.get()), CGPointMake(200, 100));
  for (CGPoint p : {CGPointMake(3, 7), CGPointMake(150, 60)}) {
    expectPoint(inner->convertPointFromView(inner->convertPointToView(p, window.get()), window.get()), p);
  }
  // Scrolled bounds move the content.
  outer->setBounds(CGRectMake(0, 100, 320, 460));
  expectPoint(outer->convertPointToWindow(CGPointMake(0, 100)), CGPointMake(0, 20));
}

TEST(UIViewTest, HitTestSkipsHiddenTransparentAndNonInteractiveViews) {
  auto root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
  auto back = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
  auto front = std::make_shared<UIView>(CGRectMake(100, 100, 100, 100));
  auto child = std::make_shared<UIView>(CGRectMake(10, 10, 20, 20));
  root->addSubview(back);
  root->addSubview(front);
  front->addSubview(child);
  const CGPoint onChild = CGPointMake(115, 115), onFront = CGPointMake(150, 150);

  EXPECT_EQ(root->hitTest(onChild), child);
  EXPECT_EQ(root->hitTest(onFront), front);
  EXPECT_EQ(root->hitTest(CGPointMake(400, 10)), nullptr);

  struct Case {
    const char* what;
    std::function<void(bool)> set;
  } cases[] = {
      {"hidden", [&](bool on) { front->setHidden(on); }},
      {"alpha 0", [&](bool on) { front->setAlpha(on ? 0 : 1); }},
      {"no interaction", [&](bool on) { front->setUserInteractionEnabled(!on); }},
  };
  for (const auto& c : cases) {
    c.set(true);
    EXPECT_EQ(root->hitTest(onChild), back) << c.what;  // the whole subtree is skipped
    c.set(false);
    EXPECT_EQ(root->hitTest(onChild), child) << c.what;
  }
}

TEST(UIViewTest, AutoresizingFollowsTheSuperviewsNewSize) {
  auto root = std::make_shared<UIView>(CGRectMake(0, 20, 320, 460));
  auto fixed = std::make_shared<UIView>(CGRectMake(10, 370, 100, 30));
  auto flexible = std::make_shared<UIView>(CGRectMake(0, 60, 320, 400));
  flexible->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  auto bottom = std::make_shared<UIView>(CGRectMake(0, 410, 320, 50));
  bottom->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
  for (const auto& v : {fixed, flexible, bottom}) root->addSubview(v);

  root->setFrame(CGRectMake(0, 0, 320, 416));
  EXPECT_EQ(fixed->frame(), CGRectMake(10, 370, 100, 30));
  EXPECT_EQ(flexible->frame(), CGRectMake(0, 60, 320, 356));
  EXPECT_EQ(bottom->frame(), CGRectMake(0, 366, 320, 50));
}

TEST(UIViewTest, TreeDescriptionListsVisibleContentAndStopsAtHiddenViews) {
  auto root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
  auto hidden = std::make_shared<UIView>(CGRectMake(1, 2, 3, 4));
  hidden->addSubview(std::make_shared<UIView>());
  hidden->setHidden(true);
  root->addSubview(hidden);
  auto faded = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
  faded->setAlpha(0.5f);
  root->addSubview(faded);

  const nlohmann::json tree = ViewTreeDescription::describe(*root);
  EXPECT_EQ(tree["class"], "UIView");
  EXPECT_EQ(tree["frame"], nlohmann::json::array({0, 0, 320, 480}));
  ASSERT_EQ(tree["subviews"].size(), 2u);
  EXPECT_EQ(tree["subviews"][0]["hidden"], true);
  EXPECT_FALSE(tree["subviews"][0].contains("subviews"));
  EXPECT_FLOAT_EQ(tree["subviews"][1]["alpha"].get<float>(), 0.5f);
  EXPECT_FALSE(tree["subviews"][1].contains("text"));
}

TEST(UIViewTest, ApplicationFrameLeavesRoomForTheStatusBarWhileItShows) {
  EXPECT_EQ(UIScreen::mainScreen().applicationFrame(), CGRectMake(0, 20, 320, 460));
  UIApplication::sharedApplication().setStatusBarHidden(true, false);
  EXPECT_EQ(UIScreen::mainScreen().applicationFrame(), CGRectMake(0, 0, 320, 480));
  LaunchContext::begin();  // a new launch shows the bar again
  EXPECT_FALSE(UIApplication::sharedApplication().isStatusBarHidden());
}

// An opaque view is cut out of what is drawn before it only where that reaches under it: the
// content of its superview, or a view it lies over.
TEST(UIViewTest, AnOpaqueViewIsCutOutOnlyOfWhatReachesUnderIt) {
  const auto opaque = [](const CGRect& frame) {
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(UIColor::whiteColor());
    return view;
  };
  const struct {
    std::optional<UIColor> background;  // of the superview
    CGRect over;                        // where the opaque view stands, by the one before it
    int holes;
  } cases[] = {
      {std::nullopt, CGRectMake(0, 0, 100, 100), 1},
      {std::nullopt, CGRectMake(0, 50, 100, 100), 0},  // they meet at an edge
      {UIColor::blackColor(), CGRectMake(0, 50, 100, 100), 2},  // both over the content
      {UIColor::clearColor(), CGRectMake(50, 200, 100, 100), 0},
  };
  for (const auto& c : cases) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
    root->setBackgroundColor(c.background);
    root->addSubview(opaque(CGRectMake(0, 0, 100, 50)));
    root->addSubview(opaque(c.over));
    RecordingCanvas canvas;
    root->render(canvas);
    EXPECT_EQ(canvas.holes, c.holes) << c.over.origin.y;
  }
}
