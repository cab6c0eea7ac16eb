#include <gtest/gtest.h>
#include "engine/Animation.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "platform/engine/EngineTest.h"

namespace {
using SpriteTest = EngineTest;

const UIColor kRed = UIColor::redColor(), kGreen = UIColor::greenColor(), kBlue = UIColor::blueColor(),
              kWhite = UIColor::whiteColor(), kBlack = UIColor::blackColor();

// 20 x 20: red top left, green top right, blue bottom left, white bottom right.
std::shared_ptr<UIImage> quadrants() {
  return EngineTest::paintedImage(20, 20, [](int x, int y) {
    return y < 10 ? (x < 10 ? kRed : kGreen) : (x < 10 ? kBlue : kWhite);
  });
}
}  // namespace

TEST_F(SpriteTest, NamedAnimationShowsItsFramesByIndex) {
  writeBundleImage("anim_jar.png", 10, 10, kRed);
  writeBundleImage("anim_tilt1.png", 12, 14, kGreen);
  writeBundleImage("anim_tilt2.png", 16, 18, kBlue);
  auto sprite = Sprite::spriteWithFile("anim_jar.png");
  EXPECT_EQ(sprite->contentSize(), CGSizeMake(10, 10));
  EXPECT_EQ(sprite->displayedImage(), UIImage::imageNamed("anim_jar.png"));  // one cache for both
  EXPECT_EQ(TextureCache::sharedTextureCache().addImage("anim_jar.png"), sprite->displayedImage());

  auto tilt = std::make_shared<Animation>("tilt", 0);
  for (const char* name : {"anim_jar.png", "anim_missing.png", "anim_tilt1.png", "anim_tilt2.png"}) {
    tilt->addFrameWithFilename(name);
  }
  ASSERT_EQ(tilt->frames().size(), 4u);
  sprite->addAnimation(tilt);

  sprite->setDisplayFrame("tilt", 3);
  EXPECT_EQ(sprite->displayedImage()->name(), "anim_tilt2.png");
  EXPECT_EQ(sprite->contentSize(), CGSizeMake(16, 18));
  sprite->setDisplayFrame("tilt", 2);
  EXPECT_EQ(sprite->displayedImage()->name(), "anim_tilt1.png");
  for (int index : {-1, 4}) sprite->setDisplayFrame("tilt", index);
  sprite->setDisplayFrame("fill", 0);
  EXPECT_EQ(sprite->displayedImage()->name(), "anim_tilt1.png");  // out of range or unknown: unchanged
  sprite->setDisplayFrame("tilt", 0);
  EXPECT_EQ(sprite->contentSize(), CGSizeMake(10, 10));
  sprite->setDisplayFrame("tilt", 1);  // a missing picture shows nothing
  EXPECT_EQ(sprite->displayedImage(), nullptr);
  EXPECT_EQ(sprite->contentSize(), CGSizeMake(0, 0));

  EXPECT_EQ(Sprite::spriteWithFile("anim_missing.png")->contentSize(), CGSizeMake(0, 0));
}

TEST_F(SpriteTest, ScenesAreDrawnUprightInPortraitAndTurnedInLandscape) {
  struct Case {
    DeviceOrientation orientation;
    CGPoint topLeft, topRight, bottomLeft, bottomRight;  // view points of the picture's quadrants
  };
  // The sprite's centre (100, 200) shows at (100, 280) in portrait and at (200, 100) in landscape.
  const Case cases[] = {
      {DeviceOrientation::Portrait, {95, 275}, {105, 275}, {95, 285}, {105, 285}},
      {DeviceOrientation::LandscapeLeft, {205, 95}, {205, 105}, {195, 95}, {195, 105}},
  };
  attach(DeviceOrientation::Portrait);
  auto scene = std::make_shared<Scene>();
  auto sprite = std::make_shared<Sprite>(quadrants());
  sprite->setPosition(CGPointMake(100, 200));
  scene->addChild(sprite);
  director().runWithScene(scene);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    director().setDeviceOrientation(c.orientation);
    const FrameBuffer& fb = compose();
    expectColor(fb, c.topLeft, kRed);
    expectColor(fb, c.topRight, kGreen);
    expectColor(fb, c.bottomLeft, kBlue);
    expectColor(fb, c.bottomRight, kWhite);
  }
}

TEST_F(SpriteTest, ZOrderOpacityScaleVisibilityAndWidgetsOnTop) {
  attach(DeviceOrientation::LandscapeLeft);
  auto scene = std::make_shared<Scene>();
  const auto place = [&](const UIColor& color, CGPoint at, int z) {
    auto sprite = std::make_shared<Sprite>(solidImage(40, 40, color));
    sprite->setPosition(at);
    scene->addChild(sprite, z);
    return sprite;
  };
  // Added front to back: z decides, and equal z keeps the order of adding.
  place(kRed, {100, 100}, 10);
  place(kGreen, {120, 100}, 10);
  place(kBlue, {100, 100}, -10);
  auto faded = place(kWhite, {300, 100}, 0);
  faded->setOpacity(128);
  auto wide = place(kRed, {300, 250}, 0);
  wide->setScaleX(2);  // 80 x 40 engine points
  auto hidden = place(kGreen, {400, 250}, 0);
  hidden->setVisible(false);
  auto widget = std::make_shared<UIView>(CGRectMake(240, 380, 20, 20));  // over engine (390, 250)
  widget->setBackgroundColor(kBlue);
  director().openGLView()->addSubview(widget);
  director().runWithScene(scene);

  const FrameBuffer& fb = compose();
  // Engine point (x, y) shows at view point (y, x).
  expectColor(fb, {100, 90}, kRed);     // red over blue
  expectColor(fb, {100, 115}, kGreen);  // green over red
  expectColor(fb, {100, 82}, kRed);
  expectColor(fb, {100, 300}, {0.5f, 0.5f, 0.5f, 1});  // half white over black
  expectColor(fb, {250, 335}, kRed);                    // x scale 2 reaches x 340
  expectColor(fb, {250, 345}, kBlack);
  expectColor(fb, {250, 410}, kBlack);  // hidden
  expectColor(fb, {250, 390}, kBlue);   // the widget over the scene
}
