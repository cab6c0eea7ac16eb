#include <gtest/gtest.h>
#include "platform/engine/EngineTest.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace {
using DirectorTest = EngineTest;

class RecordingLayer : public Layer {
 public:
  bool ccTouchesBegan(const std::set<UITouch*>& touches, UIEvent*) override {
    for (auto* touch : touches) {
      began.push_back(Director::sharedDirector().convertToGL(touch->locationInView(touch->view.lock().get())));
    }
    return handles;
  }
  bool ccTouchesEnded(const std::set<UITouch*>&, UIEvent*) override {
    ++ended;
    return handles;
  }
  std::vector<CGPoint> began;
  int ended = 0;
  bool handles = true;
};
}  // namespace

TEST_F(DirectorTest, AttachingMakesTheEngineViewInTheWindowWithItsTouchSettings) {
  window->setMultipleTouchEnabled(true);
  ASSERT_TRUE(director().attachInView(window));
  auto view = director().openGLView();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->superview(), window);
  EXPECT_EQ(view->frame(), CGRectMake(0, 0, 320, 480));
  EXPECT_TRUE(view->isUserInteractionEnabled());
  EXPECT_TRUE(view->isMultipleTouchEnabled());
  EXPECT_FALSE(director().attachInView(window));
  EXPECT_EQ(window->subviews().size(), 1u);
}

TEST_F(DirectorTest, NoFramesBeforeASceneRunsThenSixtyASecond) {
  director().attachInView(window);
  RunLoop::main().advance(2);
  EXPECT_EQ(RunLoop::main().pendingTaskCount(), 0u);
  EXPECT_EQ(director().totalFrames(), 0);

  auto scene = std::make_shared<Scene>();
  std::vector<double> steps;
  scene->schedule("step", [&](double dt) { steps.push_back(dt); });
  int slowCalls = 0;
  scene->schedule("slow", [&](double) { ++slowCalls; }, 0.1);
  director().runWithScene(scene);
  EXPECT_EQ(director().runningScene(), scene);
  RunLoop::main().advance(1.0);
  EXPECT_EQ(director().totalFrames(), 60);
  ASSERT_EQ(steps.size(), 60u);
  EXPECT_NEAR(steps.front(), 1.0 / 60, 1e-9);
  EXPECT_EQ(slowCalls, 10);
  EXPECT_EQ(director().quietFrames(), 0);

  // Only the slow callback: the frames between its calls run nothing.
  scene->unschedule("step");
  RunLoop::main().advance(1.0);
  EXPECT_EQ(director().totalFrames(), 120);
  EXPECT_EQ(steps.size(), 60u);
  EXPECT_EQ(director().quietFrames(), 50);
}

TEST_F(DirectorTest, CallbacksRunOnlyInTheRunningSceneAndCleanupStopsThem) {
  auto scene = std::make_shared<Scene>();
  auto child = std::make_shared<Node>();
  int calls = 0;
  child->schedule("step", [&](double) { ++calls; });
  director().runWithScene(scene);
  RunLoop::main().advance(0.5);
  EXPECT_EQ(calls, 0);  // not in the tree yet
  scene->addChild(child);
  RunLoop::main().advance(0.5);
  EXPECT_EQ(calls, 30);
  scene->removeChild(child.get(), true);
  scene->addChild(child);
  RunLoop::main().advance(0.5);
  EXPECT_EQ(calls, 30);
}

TEST_F(DirectorTest, ConvertToGLInPortraitAndLandscapeLeft) {
  director().attachInView(window);
  struct Case {
    DeviceOrientation orientation;
    CGPoint view, engine;
    CGSize winSize;
  };
  const Case cases[] = {
      {DeviceOrientation::Portrait, {0, 0}, {0, 480}, {320, 480}},
      {DeviceOrientation::Portrait, {100, 400}, {100, 80}, {320, 480}},
      {DeviceOrientation::LandscapeLeft, {0, 0}, {0, 0}, {480, 320}},
      {DeviceOrientation::LandscapeLeft, {100, 400}, {400, 100}, {480, 320}},
      {DeviceOrientation::LandscapeLeft, {305, 55}, {55, 305}, {480, 320}},
  };
  for (const auto& c : cases) {
    director().setDeviceOrientation(c.orientation);
    EXPECT_EQ(director().convertToGL(c.view), c.engine) << c.view.x << "," << c.view.y;
    EXPECT_EQ(director().winSize(), c.winSize);
  }
}

TEST_F(DirectorTest, TouchesGoToTouchEnabledLayersFrontMostFirst) {
  attach(DeviceOrientation::LandscapeLeft);
  auto scene = std::make_shared<Scene>();
  auto back = std::make_shared<RecordingLayer>();
  auto front = std::make_shared<RecordingLayer>();
  auto off = std::make_shared<RecordingLayer>();
  back->setIsTouchEnabled(true);
  front->setIsTouchEnabled(true);
  front->handles = false;
  scene->addChild(back, 0);
  scene->addChild(front, 5);
  scene->addChild(off, 9);
  director().runWithScene(scene);
  back->setVisible(false);  // a hidden layer still hears the end of its touch

  UITouch touch;
  touch.windowLocation = CGPointMake(305, 55);
  touch.view = director().openGLView();
  director().openGLView()->touchesBegan({&touch}, nullptr);
  director().openGLView()->touchesEnded({&touch}, nullptr);
  ASSERT_EQ(front->began.size(), 1u);
  ASSERT_EQ(back->began.size(), 1u);
  EXPECT_EQ(back->began[0], CGPointMake(55, 305));
  EXPECT_EQ(back->ended, 1);
  EXPECT_TRUE(off->began.empty());

  front->handles = true;
  director().openGLView()->touchesBegan({&touch}, nullptr);
  EXPECT_EQ(front->began.size(), 2u);
  EXPECT_EQ(back->began.size(), 1u);
}
