#include <gtest/gtest.h>
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "ui/UIImageView.h"

namespace {
class UIImageViewTest : public ::testing::Test {
 protected:
  void SetUp() override { RunLoop::main().reset(std::make_shared<VirtualClock>(0)); }
  std::shared_ptr<UIImage> image(const char* name) { return UIImage::imageNamed(name); }
};
}  // namespace

TEST_F(UIImageViewTest, TakesThePictureSizeAndDescribesItsName) {
  auto splash = std::make_shared<UIImageView>(image("Default.png"));
  EXPECT_EQ(splash->frame(), CGRectMake(0, 0, 320, 480));
  EXPECT_EQ(splash->describedImage(), "Default.png");
  EXPECT_FALSE(splash->isUserInteractionEnabled());
  EXPECT_EQ(std::make_shared<UIImageView>(nullptr)->frame(), CGRect{});
}

TEST_F(UIImageViewTest, FrameAnimationCyclesOnTimeAndShowsTheStillPictureWhenStopped) {
  UIImageView view(CGRectMake(0, 0, 50, 50));
  view.setImage(image("titleBG.png"));
  view.setAnimationImages({image("housead1.png"), image("housead2.png"), image("housead3.png")});
  view.setAnimationDuration(0.3);
  view.startAnimating();
  ASSERT_TRUE(view.isAnimating());
  auto& loop = RunLoop::main();
  std::vector<std::string> seen{view.describedImage()};
  for (int i = 0; i < 4; ++i) {
    loop.advance(0.1);
    seen.push_back(view.describedImage());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"housead1.png", "housead2.png", "housead3.png", "housead1.png",
                                            "housead2.png"}));
  loop.advance(0.05);  // between two frames nothing changes
  EXPECT_EQ(view.describedImage(), "housead2.png");
  view.stopAnimating();
  EXPECT_FALSE(view.isAnimating());
  EXPECT_EQ(view.describedImage(), "titleBG.png");
  EXPECT_EQ(loop.pendingTaskCount(), 0u);
}

TEST_F(UIImageViewTest, AViewLetGoWhileAnimatingLeavesNoTimerBehind) {
  auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, 10, 10));
  view->setAnimationImages({image("housead1.png"), image("housead2.png")});
  view->startAnimating();  // 1/30 s a frame
  view.reset();
  RunLoop::main().advance(1);
  EXPECT_EQ(RunLoop::main().pendingTaskCount(), 0u);
}
