#include <gtest/gtest.h>
#include <vector>
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "ui/UIApplication.h"
#include "ui/UIView.h"

namespace {
class ViewAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset(std::make_shared<VirtualClock>(0));
  }

  RunLoop& loop = RunLoop::main();
  std::shared_ptr<UIView> view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
};
}  // namespace

TEST_F(ViewAnimationTest, ModelIsFinalAtOncePresentationInterpolatesAndCompletionRunsOnce) {
  int completions = 0;
  bool finishedFlag = false;
  UIView::animateWithDuration(
      1.0,
      [&] {
        view->setFrame(CGRectMake(100, 0, 100, 100));
        view->setAlpha(0);
      },
      [&](bool finished) { ++completions, finishedFlag = finished; });

  EXPECT_EQ(view->frame(), CGRectMake(100, 0, 100, 100));
  EXPECT_EQ(view->alpha(), 0);
  EXPECT_EQ(view->presentationCenter(), CGPointMake(50, 50));
  EXPECT_EQ(view->presentationAlpha(), 1);

  loop.advance(0.5);  // ease in and out: half way at half time, slower near the ends
  EXPECT_NEAR(view->presentationCenter().x, 100, 0.01);
  EXPECT_NEAR(view->presentationAlpha(), 0.5, 0.001);
  loop.advance(0.25);
  EXPECT_GT(view->presentationCenter().x, 125);
  EXPECT_EQ(completions, 0);

  loop.advance(0.26);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(finishedFlag);
  EXPECT_EQ(view->presentationCenter(), CGPointMake(150, 50));
  EXPECT_FALSE(UIView::hasRunningAnimations());
  EXPECT_EQ(loop.pendingTaskCount(), 0u);  // nothing ticks once all is still
  loop.advance(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(ViewAnimationTest, BeginCommitUsesDurationDelayCurveAndTellsTheDelegateWithTheName) {
  std::vector<std::pair<std::string, double>> stops;
  UIView::beginAnimations("slide");
  UIView::setAnimationDuration(0.8);
  UIView::setAnimationDelay(0.2);
  UIView::setAnimationCurve(UIViewAnimationCurve::Linear);
  UIView::setAnimationDelegate([&](const std::string& id, bool finished) {
    EXPECT_TRUE(finished);
    stops.emplace_back(id, loop.now());
  });
  view->setCenter(CGPointMake(50, 130));
  UIView::commitAnimations();

  loop.advance(0.2);  // the delay: still where it was
  EXPECT_EQ(view->presentationCenter().y, 50);
  loop.advance(0.2);  // linear: a quarter of the way
  EXPECT_NEAR(view->presentationCenter().y, 70, 1e-3);
  loop.advance(1);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].first, "slide");
  EXPECT_NEAR(stops[0].second, 1.0, 1e-9);  // on time, not at the next frame
}

TEST_F(ViewAnimationTest, AnAnimationCommittedRightAfterAnotherStartsFromWhatIsOnScreen) {
  view->setAlpha(0);
  std::vector<bool> finished;
  auto fade = [&](float to) {
    UIView::beginAnimations("fade");
    UIView::setAnimationDuration(2.0);
    UIView::setAnimationCurve(UIViewAnimationCurve::Linear);
    UIView::setAnimationDelegate([&](const std::string&, bool done) { finished.push_back(done); });
    view->setAlpha(to);
    UIView::commitAnimations();
  };
  fade(1);
  fade(0);  // the first has not moved yet: the second goes from 0 to 0
  loop.advance(1);
  EXPECT_EQ(view->presentationAlpha(), 0);
  EXPECT_EQ(finished, std::vector<bool>{false});  // the replaced one stops unfinished

  fade(1);  // replaces the second while it runs
  loop.advance(1);
  fade(0);  // from half way
  EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-3);
  loop.advance(1);
  EXPECT_NEAR(view->presentationAlpha(), 0.25, 1e-3);
  loop.advance(1.5);
  EXPECT_EQ(finished, (std::vector<bool>{false, false, false, true}));
}

TEST_F(ViewAnimationTest, WithoutBeginningFromTheCurrentStateTheSecondStartsWhereTheFirstEnds) {
  view->setAlpha(0);
  for (float to : {1.0f, 0.0f}) {
    UIView::beginAnimations("flash");
    UIView::setAnimationDuration(2.0);
    UIView::setAnimationCurve(UIViewAnimationCurve::Linear);
    UIView::setAnimationBeginsFromCurrentState(false);
    view->setAlpha(to);
    UIView::commitAnimations();
  }
  EXPECT_EQ(view->presentationAlpha(), 1);  // shown at once, then fading out
  loop.advance(1);
  EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-3);
}

TEST_F(ViewAnimationTest, TransformsTurnAndChangesWithoutAnimationFinishAtOnce) {
  UIView::animateWithDuration(1.0, [&] { view->setTransform(CGAffineTransformMakeRotation(static_cast<CGFloat>(M_PI / 2))); });
  loop.advance(0.5);
  const CGAffineTransform half = view->presentationTransform();
  EXPECT_NEAR(half.a, std::cos(M_PI / 4), 1e-3);  // a 45 degree turn, not a squashed blend
  EXPECT_NEAR(half.b, std::sin(M_PI / 4), 1e-3);
  loop.advance(1);

  bool done = false;
  UIView::animateWithDuration(1.0, [] {}, [&](bool finished) { done = finished; });
  loop.runDue();
  EXPECT_TRUE(done);
}

TEST_F(ViewAnimationTest, ADestroyedViewEndsItsAnimationsAndTheBlockStillCompletes) {
  int completions = 0;
  UIView::animateWithDuration(1.0, [&] { view->setAlpha(0); }, [&](bool) { ++completions; });
  view.reset();
  loop.advance(0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(UIView::hasRunningAnimations());
}
