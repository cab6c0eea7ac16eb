#include <gtest/gtest.h>
#include "engine/Animation.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/StaticLayer.h"
#include "platform/engine/EngineTest.h"

namespace {
using StaticLayerTest = EngineTest;
const UIColor kRed = UIColor::redColor(), kGreen = UIColor::greenColor(), kBlue = UIColor::blueColor(),
              kBlack = UIColor::blackColor();
}  // namespace

// The layer's picture is kept while nothing in it changes, and made again after each kind of change.
TEST_F(StaticLayerTest, ShowsEveryChangeOfItsChildrenAndKeepsItsPictureOtherwise) {
  attach(DeviceOrientation::Portrait);
  auto scene = std::make_shared<Scene>();
  auto layer = std::make_shared<StaticLayer>();
  scene->addChild(layer, -10);
  auto back = std::make_shared<Sprite>(solidImage(100, 100, kRed));
  back->setPosition(CGPointMake(100, 100));  // view (50..150, 330..430)
  layer->addChild(back);
  writeBundleImage("static_blue.png", 100, 100, kBlue);
  auto swap = std::make_shared<Animation>("swap", 0);
  swap->addFrameWithFilename("static_blue.png");
  back->addAnimation(swap);
  auto front = std::make_shared<Sprite>(solidImage(20, 20, kGreen));
  front->setPosition(CGPointMake(100, 100));
  layer->addChild(front, 1);
  auto moving = std::make_shared<Sprite>(solidImage(10, 10, kBlue));  // outside the layer, over it
  moving->setPosition(CGPointMake(60, 100));
  scene->addChild(moving, 5);
  director().runWithScene(scene);

  struct Step {
    const char* change;
    std::function<void()> apply;
    std::vector<std::pair<CGPoint, UIColor>> expected;  // view points
  };
  const Step steps[] = {
      {"none", [] {}, {{{100, 380}, kGreen}, {{70, 380}, kRed}, {{60, 380}, kBlue}, {{40, 380}, kBlack}}},
      {"a sprite outside the layer moves", [&] { moving->setPosition(CGPointMake(140, 100)); },
       {{{60, 380}, kRed}, {{140, 380}, kBlue}}},
      {"position", [&] { front->setPosition(CGPointMake(70, 70)); }, {{{100, 380}, kRed}, {{70, 410}, kGreen}}},
      {"opacity", [&] { front->setOpacity(0); }, {{{70, 410}, kRed}}},
      {"picture", [&] { back->setDisplayFrame("swap", 0); }, {{{70, 410}, kBlue}}},
      {"visibility", [&] { back->setVisible(false); }, {{{100, 380}, kBlack}, {{140, 380}, kBlue}}},
      {"scale", [&] { back->setVisible(true), back->setScale(0.5f); }, {{{100, 380}, kBlue}, {{70, 380}, kBlack}}},
      {"a new child", [&] {
         auto extra = std::make_shared<Sprite>(solidImage(10, 10, kBlue));
         extra->setPosition(CGPointMake(20, 20));
         layer->addChild(extra);
       },
       {{{20, 460}, kBlue}, {{100, 380}, kBlue}}},
      {"the layer moves", [&] { layer->setPosition(CGPointMake(10, 0)); }, {{{30, 460}, kBlue}, {{77, 380}, kBlack}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    // The frame of the change, then one from the picture kept of it.
    for (int frame = 0; frame < 2; ++frame) {
      const FrameBuffer& fb = compose();
      for (const auto& [point, color] : step.expected) expectColor(fb, point, color);
    }
  }
}
