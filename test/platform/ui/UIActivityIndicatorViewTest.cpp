#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "ui/UIActivityIndicatorView.h"
#include "ui/ViewTreeDescription.h"

namespace {
struct UIActivityIndicatorViewTest : ::testing::Test {
  UIActivityIndicatorViewTest() { RunLoop::main().reset(std::make_shared<VirtualClock>(0)); }
  RunLoop& loop = RunLoop::main();
};
}  // namespace

TEST_F(UIActivityIndicatorViewTest, TurnsOnTheRunLoopOnlyWhileAnimatingAndHidesWhenStopped) {
  auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
  EXPECT_EQ(spinner->frame(), CGRectMake(0, 0, 37, 37));
  EXPECT_TRUE(spinner->isHidden());  // a stopped spinner is not shown
  EXPECT_EQ(loop.pendingTaskCount(), 0u);

  spinner->startAnimating();
  spinner->startAnimating();  // no second timer
  EXPECT_FALSE(spinner->isHidden());
  EXPECT_TRUE(spinner->isAnimating());
  loop.advance(0.5);
  EXPECT_EQ(spinner->step(), 6);  // twelve steps a second
  EXPECT_EQ(ViewTreeDescription::describe(*spinner)["animating"], true);
  EXPECT_EQ(ViewTreeDescription::describe(*spinner)["style"], "whiteLarge");

  spinner->stopAnimating();
  EXPECT_TRUE(spinner->isHidden());
  EXPECT_FALSE(spinner->isAnimating());
  EXPECT_EQ(loop.pendingTaskCount(), 0u);  // no more frames asked for
  loop.advance(1);
  EXPECT_EQ(spinner->step(), 6);
  EXPECT_EQ(ViewTreeDescription::describe(*spinner)["animating"], false);

  // Told not to hide, a stopped spinner stays in sight.
  spinner->setHidesWhenStopped(false);
  EXPECT_FALSE(spinner->isHidden());
  spinner->startAnimating();
  spinner->stopAnimating();
  EXPECT_FALSE(spinner->isHidden());
}

TEST_F(UIActivityIndicatorViewTest, ASpinnerThatGoesWhileAnimatingLeavesNothingBehind) {
  auto spinner = std::make_shared<UIActivityIndicatorView>(CGRectMake(140, 130, 40, 40));
  spinner->setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle::WhiteLarge);
  EXPECT_EQ(spinner->frame(), CGRectMake(140, 130, 40, 40));  // the frame stays; the drawing is centred in it
  spinner->startAnimating();
  spinner.reset();
  EXPECT_EQ(loop.pendingTaskCount(), 0u);
  loop.advance(1);
}
