#include <gtest/gtest.h>
#include "RecordingCanvas.h"
#include "ui/UIButton.h"
#include "ui/UIWindow.h"

namespace {
// A menu-like button at (10, 140, 139, 44) in a window, with its two background pictures.
class UIButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    normal = UIImage::imageNamed("but_on_balancetest.png")->stretchableImageWithLeftCapWidth(6, 0);
    pressed = UIImage::imageNamed("but_off_balancetest.png")->stretchableImageWithLeftCapWidth(6, 0);
    button->setFrame(CGRectMake(10, 140, 139, 44));
    button->setBackgroundImage(normal, UIControlState::Normal);
    button->setBackgroundImage(pressed, UIControlState::Highlighted);
    button->addTarget([this] { ++downs; }, UIControlEvents::TouchDown);
    button->addTarget([this] { ++taps; }, UIControlEvents::TouchUpInside);
    window->addSubview(button);
  }

  // One finger at a window point, through the touch-down, a move and the lift.
  void press(CGPoint at) { touch(at, &UIResponder::touchesBegan); }
  void move(CGPoint to) { touch(to, &UIResponder::touchesMoved); }
  void lift(CGPoint at) { touch(at, &UIResponder::touchesEnded); }
  void touch(CGPoint at, void (UIResponder::*phase)(const std::set<UITouch*>&, UIEvent*)) {
    finger.windowLocation = at;
    (button.get()->*phase)({&finger}, nullptr);
  }

  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<UIButton> button = UIButton::buttonWithType(UIButtonType::Custom);
  std::shared_ptr<UIImage> normal, pressed;
  UITouch finger;
  int downs = 0, taps = 0;
};
}  // namespace

TEST_F(UIButtonTest, FiresTouchUpInsideOnlyWhenLiftedInsideAndShowsThePressedPictureMeanwhile) {
  EXPECT_EQ(button->describedImage(), "but_on_balancetest.png");
  press({20, 150});
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_EQ(button->currentBackgroundImage(), pressed);
  EXPECT_EQ(button->describedImage(), "but_off_balancetest.png");
  RecordingCanvas canvas;
  button->drawRect(canvas, button->bounds());
  ASSERT_EQ(canvas.images.size(), 1u);
  EXPECT_EQ(canvas.images[0].image, pressed.get());
  EXPECT_EQ(canvas.images[0].rect, CGRectMake(0, 0, 139, 44));

  move({300, 150});  // far outside: no longer pressed
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(button->currentBackgroundImage(), normal);
  lift({300, 150});
  EXPECT_EQ(taps, 0);

  // Just outside the bounds is still inside while tracking.
  press({20, 150});
  move({160, 190});
  EXPECT_TRUE(button->isHighlighted());
  lift({160, 190});
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_FALSE(button->isTracking());
}

TEST_F(UIButtonTest, AnActionKeptByItsTargetLeavesTheTargetFreeToGo) {
  struct Screen {
    int tapped = 0;
    void tap() { ++tapped; }
  };
  auto screen = std::make_shared<Screen>();
  button->addTarget(screen, &Screen::tap, UIControlEvents::TouchUpInside);
  press({20, 150});
  lift({20, 150});
  EXPECT_EQ(screen->tapped, 1);

  std::weak_ptr<Screen> gone = screen;
  screen.reset();
  EXPECT_TRUE(gone.expired());  // the button did not keep it
  press({20, 150});
  lift({20, 150});
  EXPECT_EQ(taps, 2);  // the button's other actions still run
}

TEST_F(UIButtonTest, DisabledButtonIgnoresTheFinger) {
  button->setEnabled(false);
  press({20, 150});
  lift({20, 150});
  EXPECT_EQ(downs + taps, 0);
  EXPECT_FALSE(button->isHighlighted());
}

TEST_F(UIButtonTest, HighlightedValuesFallBackToTheNormalOnes) {
  button->setTitle("OK", UIControlState::Normal);
  button->setTitleColor(UIColor::blackColor(), UIControlState::Normal);
  button->setHighlighted(true);
  EXPECT_EQ(button->currentTitle(), "OK");
  EXPECT_EQ(button->describedText(), "OK");
  EXPECT_EQ(button->titleLabel()->text(), "OK");
  EXPECT_EQ(button->titleLabel()->textColor(), UIColor::blackColor());
  button->setTitle("Pressed", UIControlState::Highlighted);
  EXPECT_EQ(button->describedText(), "Pressed");
  button->setHighlighted(false);
  EXPECT_EQ(button->titleLabel()->text(), "OK");
}

TEST(UIButtonTypeTest, LightInfoButtonHasThePhoneGlyphSize) {
  auto info = UIButton::buttonWithType(UIButtonType::InfoLight);
  EXPECT_EQ(info->frame().size, CGSizeMake(18, 19));
  EXPECT_EQ(UIButton::buttonWithType(UIButtonType::Custom)->titleColorForState(UIControlState::Normal),
            UIColor::whiteColor());
}
