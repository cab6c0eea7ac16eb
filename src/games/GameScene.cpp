#include "games/GameScene.h"
#include <cstdio>
#include "app/StretchableImage.h"
#include "app/KvorraAppDelegate.h"
#include "app/MyView.h"
#include "app/ScoreState.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/StaticLayer.h"
#include "foundation/Log.h"
#include "foundation/NSTimer.h"
#include "games/TouchEffect.h"
#include "graphics/UIImage.h"
#include "sensors/UIAccelerometer.h"
#include "sensors/UIDevice.h"
#include "tests/FieldLabel.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"

namespace {
// The widgets and turned dialogs stand in the engine's view by a little less than a quarter turn.
constexpr CGFloat kTurn = 1.559f;
constexpr int kGameSeconds = 45;
constexpr const char* kTiltAnimation = "tiltanimation";
constexpr const char* kFillAnimation = "fillanimation";
constexpr int kPouringFrame = 7;
// The pour effect stands this far from the pitcher's centre, under its spout.
constexpr CGFloat kSpoutX = 50, kSpoutY = -30;
constexpr CGFloat kPitcherY = 200;
constexpr CGFloat kPitcherMinX = 20, kPitcherMaxX = 430;
// A sliding glass stands again once it is this far off the picture.
constexpr CGFloat kOffLeft = -15, kOffRight = 505;
constexpr int kFullGlassCount = 302;

// The fill frame a glass shows once it has caught this many particles.
struct FillStep {
  int count, frame;
};
constexpr FillStep kFillSteps[] = {{10, 1}, {50, 2}, {100, 3}, {150, 4}, {200, 5}, {250, 6}, {300, 7}};

// The slot's home x: its glass sways between home - 60 and home.
CGFloat homeX(int slot) { return static_cast<CGFloat>(150 + 120 * slot); }

std::shared_ptr<Sprite> addSprite(Node& layer, const char* file, CGPoint at, int z) {
  auto sprite = Sprite::spriteWithFile(file);
  sprite->setPosition(at);
  layer.addChild(sprite, z);
  return sprite;
}

void setNavigationViewAlpha(float alpha) {
  auto delegate = std::static_pointer_cast<KvorraAppDelegate>(UIApplication::sharedApplication().delegate());
  delegate->navigationController()->view()->setAlpha(alpha);
}

void setAccelerometerDelegate(const std::shared_ptr<UIAccelerometerDelegate>& delegate) {
  UIAccelerometer::sharedAccelerometer().setDelegate(delegate);
}

bool deviceIsPortrait() { return UIDevice::currentDevice().orientation() == UIDeviceOrientation::Portrait; }
}  // namespace

std::shared_ptr<GameScene> GameScene::node() {
  std::shared_ptr<GameScene> layer(new GameScene());
  layer->init();
  return layer;
}

void GameScene::init() {
  UIApplication::sharedApplication().setStatusBarHidden(true, false);
  oldScore = 0;
  setAccelerometerDelegate(nullptr);
  setIsTouchEnabled(true);
  temp = Director::sharedDirector().openGLView();

  // What never moves is drawn once into static layers: the background under the pour, the bars over
  // the glasses.
  auto back = std::make_shared<StaticLayer>();
  addChild(back, -10);
  bg = addSprite(*back, "beerpour_bg.png", {240, 140}, -10);

  startButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  startButton_->setFrame(CGRectMake(60, 210, 170, 55));
  startButton_->titleLabel()->setFont(UIFont::fontWithName("Arial", 20));
  setStartButtonImages("but_on_start.png", "start_off.png");
  startButton_->setTitle("", UIControlState::Normal);
  startButton_->setTransform(CGAffineTransformMakeRotation(kTurn));
  startButton_->addTarget(self(), &GameScene::start, UIControlEvents::TouchUpInside);
  startButton_->setAlpha(0);
  temp->addSubview(startButton_);

  score = addTurnedLabel(CGRectMake(150, 10, 100, 30), {280, 120}, UIColor::whiteColor(), "00");
  score1 = addTurnedLabel(CGRectMake(100, 10, 100, 30), {280, 60}, UIColor::yellowColor(), "Score:");
  timerLabel = addTurnedLabel(CGRectMake(250, 10, 100, 30), {280, 450}, UIColor::whiteColor(), "");

  createGlasses();

  auto bars = std::make_shared<StaticLayer>();
  addChild(bars, 10);
  barImage = addSprite(*bars, "bar.png", {240, 305}, 10);
  barImage->setScaleX(1.2f);
  buttonImage = addSprite(*bars, "buttonbar.png", {50, 305}, 10);
  buttonImage->setScaleX(1.2f);

  backLabel = std::make_shared<UILabel>(CGRectMake(0, 0, 77, 30));
  backLabel->setCenter(CGPointMake(305, 55));
  backLabel->setFont(UIFont::fontWithName("Arial-BoldMT", 13));
  backLabel->setTextAlignment(UITextAlignment::Center);
  backLabel->setTextColor(UIColor::whiteColor());
  backLabel->setBackgroundColor(UIColor::clearColor());
  backLabel->setText("Kvorra :*)?");
  backLabel->setTransform(CGAffineTransformMakeRotation(kTurn));
  temp->addSubview(backLabel);

  jar = addSprite(*this, "jar1.png", {2400, 2400}, 2);

  auto tilt = std::make_shared<Animation>(kTiltAnimation, 0);
  tilt->addFrameWithFilename("jar1.png");
  for (int i = 1; i <= 5; ++i) tilt->addFrameWithFilename("replacement" + std::to_string(i) + ".png");
  tilt->addFrameWithFilename("jar7.png");
  tilt->addFrameWithFilename("jar8.png");
  for (int i = 1; i <= 6; ++i) tilt->addFrameWithFilename("tilljar" + std::to_string(i) + ".png");
  jar->addAnimation(tilt);
  auto fill = std::make_shared<Animation>(kFillAnimation, 0);
  fill->addFrameWithFilename("glass.png");
  for (int i = 1; i <= 7; ++i) fill->addFrameWithFilename("glass" + std::to_string(i) + ".png");
  for (auto& glass : glasses) glass->addAnimation(fill);
}

std::shared_ptr<UILabel> GameScene::addTurnedLabel(const CGRect& frame, CGPoint center, const UIColor& color,
                                                   const std::string& text) {
  auto label = fieldLabelWithFrame(frame, " ", color);
  label->setCenter(center);
  label->setFont(UIFont::fontWithName("Arial", 20));
  label->setText(text);
  label->setTransform(CGAffineTransformMakeRotation(kTurn));
  temp->addSubview(label);
  label->setAlpha(0);
  return label;
}

void GameScene::setStartButtonImages(const char* normal, const char* highlighted) {
  startButton_->setBackgroundImage(stretchableImageNamed(normal), UIControlState::Normal);
  startButton_->setBackgroundImage(stretchableImageNamed(highlighted), UIControlState::Highlighted);
}

void GameScene::createGlasses() {
  CGFloat pointy = 90;
  for (auto& glass : glasses) {
    if (glass) removeChild(glass.get(), true);
    glass = Sprite::spriteWithFile("glass.png");
    glass->setPosition(CGPointMake(pointy, 100));
    pointy += 120;
    addChild(glass, 10);
    glass->setOpacity(0);
  }
}

void GameScene::introduction() {
  UIApplication::sharedApplication().setStatusBarHidden(true, false);
  std::make_shared<UIAlertView>("", kRulesMessage, self(), "OK")->show();
  setStartButtonImages("but_on_start.png", "start_off.png");
  startButton_->setAlpha(0);
  backLabel->setAlpha(1);
  oldScore = 0;
  setAccelerometerDelegate(nullptr);
}

void GameScene::start() {
  initializeVariables();
  initiate();
}

void GameScene::initializeVariables() {
  Count = kGameSeconds;
  putBackSlidingGlasses();
  highScore = 0;
  lifeParical = false;
  displayFrame = 0;
  showScore();
  score->setAlpha(1);
  score1->setAlpha(1);
  timerLabel->setAlpha(1);
  updateTimerLabel();
  jar->setPosition(CGPointMake(240, kPitcherY));
  jar->setOpacity(255);
  jar->setDisplayFrame(kTiltAnimation, 0);
  startButton_->setAlpha(0);

  auto& accelerometer = UIAccelerometer::sharedAccelerometer();
  accelerometer.setDelegate(self());
  accelerometer.setUpdateInterval(0.0);

  auto me = self();
  if (glassMoveTimer) glassMoveTimer->invalidate();
  glassMoveTimer = NSTimer::scheduledTimerKeptBy(me, 0.04, true, &GameScene::glassMove);
  if (timeCalculation) timeCalculation->invalidate();
  timeCalculation = NSTimer::scheduledTimerKeptBy(me, 1.0, true, &GameScene::countDown);
}

void GameScene::initiate() {
  CGFloat pointy = 90;
  for (int k = 0; k < kSlots; ++k) {
    auto& glass = glasses[k];
    glass->setOpacity(255);
    glass->setPosition(CGPointMake(pointy, 50));
    pointy += 120;
    glass->setDisplayFrame(kFillAnimation, 0);
    particleCount[k] = 0;
  }
}

void GameScene::updateTimerLabel() {
  timerLabel->setText((Count > 9 ? "00:" : "00:0") + std::to_string(Count));
}

void GameScene::showScore() { score->setText(std::to_string(highScore)); }

void GameScene::countDown() {
  --Count;
  updateTimerLabel();
  if (deviceIsPortrait()) mustRotate = true;
  if (Count != 0) return;

  putBackSlidingGlasses();
  startButton_->setAlpha(1);
  timerLabel->setAlpha(0);
  lifeParical = true;
  score->setAlpha(1);
  score1->setAlpha(1);
  jar->setOpacity(0);
  setStartButtonImages("TRY-OFF.png", "TRY-ON.png");
  setAccelerometerDelegate(nullptr);
  updateBest();
  char message[160];
  std::snprintf(message, sizeof message,
                "Your current score is %d for this session & highest score for overall session is %d.", highScore,
                beerpourScore.get());
  std::make_shared<UIAlertView>("", message, self(), "OK")->show();
  NSLog("Printing out score screen.\n");
  if (deviceIsPortrait()) mustRotate = true;
  stopTimers();
  stopEmitter();
  hideGlasses();
}

void GameScene::putBackSlidingGlasses() {
  for (int k = 0; k < kSlots; ++k) {
    if (!glasses[k] && slideOutGlasses[k]) {
      glasses[k] = slideOutGlasses[k];
      slideOutGlasses[k] = nullptr;
    }
  }
}

void GameScene::stopTimers() {
  if (timeCalculation) timeCalculation->invalidate();
  if (glassMoveTimer) glassMoveTimer->invalidate();
}

void GameScene::hideGlasses() {
  for (auto& glass : glasses) {
    if (glass) glass->setOpacity(0);
  }
}

void GameScene::updateBest() { applyRunningMaximum(beerpourScore, oldScore, highScore); }

void GameScene::leaveGame() {
  lifeParical = true;
  timerLabel->setAlpha(0);
  backLabel->setAlpha(0);
  jar->setOpacity(0);
  startButton_->setAlpha(0);
  score->setAlpha(0);
  score1->setAlpha(0);
  putBackSlidingGlasses();
  mustRotate = false;
  UIApplication::sharedApplication().setStatusBarHidden(false, false);
  setNavigationViewAlpha(1);
  setVisible(false);
  Director::sharedDirector().setDeviceOrientation(DeviceOrientation::Portrait);
  setAccelerometerDelegate(nullptr);
  stopTimers();
  hideGlasses();
  updateBest();
  if (auto menu = myView_.lock()) menu->setTitle("Kvorra :*)?");
}

void GameScene::alertViewClickedButtonAtIndex(UIAlertView&, int) { startButton_->setAlpha(1); }

void GameScene::didPresentAlertView(UIAlertView& alertView) {
  if (mustRotate) alertView.setTransform(CGAffineTransformMakeRotation(kTurn));
}

void GameScene::accelerometerDidAccelerate(UIAccelerometer&, const UIAcceleration& acceleration) {
  accY1 = -0.1 * acceleration.y + 0.9 * accY1;
  CGFloat x = static_cast<CGFloat>(jar->position().x + 100.0 * accY1);
  if (x > kPitcherMaxX) {
    x = kPitcherMaxX;
  } else if (x < kPitcherMinX) {
    x = kPitcherMinX;
  }
  jar->setPosition(CGPointMake(x, kPitcherY));
  checkCollision();
}

bool GameScene::ccTouchesBegan(const std::set<UITouch*>& touches, UIEvent*) {
  if (touches.empty()) return true;
  const UITouch& touch = **touches.begin();
  const auto view = touch.view.lock();
  const CGPoint location = Director::sharedDirector().convertToGL(touch.locationInView(view.get()));
  touchFlag = true;
  displayFrame = kPouringFrame;
  jar->setDisplayFrame(kTiltAnimation, displayFrame);
  if (CGRectContainsPoint(getRect(*buttonImage), location)) leaveGame();
  // A pour that is still current (its touch never ended) is left to run out.
  emitter = TouchEffect::node();
  const CGPoint at = jar->position();
  emitter->setPosition(CGPointMake(at.x + kSpoutX, at.y + kSpoutY));
  addChild(emitter, -10);
  return true;
}

bool GameScene::ccTouchesEnded(const std::set<UITouch*>&, UIEvent*) {
  touchFlag = false;
  displayFrame = 0;
  jar->setDisplayFrame(kTiltAnimation, displayFrame);
  stopEmitter();
  return true;
}

void GameScene::stopEmitter() {
  if (!emitter) return;
  emitter->stopSystem();
  removeChild(emitter.get(), true);
  emitter = nullptr;
}

void GameScene::checkCollision() {
  if (!emitter) return;
  const CGPoint at = jar->position();
  emitter->setPosition(CGPointMake(at.x + kSpoutX, at.y + kSpoutY));
  for (int i = 0; i < emitter->particleCount(); ++i) {
    Particle& particle = emitter->particleAtIndex(i);
    if (particle.life <= 0) continue;
    const CGPoint p = CGPointMake(particle.startPos.x + particle.pos.x, particle.startPos.y + particle.pos.y);
    // Every standing glass sees the point, even once an earlier one has caught it.
    for (int k = 0; k < kSlots; ++k) {
      if (!glasses[k]) continue;
      if (CGRectContainsPoint(getSpriteRect(*glasses[k], 8.0f), p)) {
        ++highScore;
        showScore();
        ++particleCount[k];
        particle.life = 0;
        fillGlasses(k, particleCount[k]);
      } else if (p.y < 25) {
        particle.life = 0;
      }
    }
  }
  if (highScore != 0) --highScore;
  showScore();
}

CGRect GameScene::getSpriteRect(const Sprite& sprite, float offset) {
  const CGPoint c = sprite.position();
  const CGSize s = sprite.contentSize();
  return CGRectMake(c.x - s.width / 2 + offset, c.y - s.height / 2 + offset, s.width - offset - 8,
                    (s.height - offset) / 2);
}

CGRect GameScene::getRect(const Sprite& sprite) {
  const CGPoint c = sprite.position();
  const CGSize s = sprite.contentSize();
  return CGRectMake(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height);
}

void GameScene::fillGlasses(int slot, int count) {
  if (count == kFullGlassCount) {
    replaceFullGlass(slot);
    return;
  }
  for (const FillStep& step : kFillSteps) {
    if (step.count == count && glasses[slot]) glasses[slot]->setDisplayFrame(kFillAnimation, step.frame);
  }
}

void GameScene::replaceFullGlass(int slot) {
  if (!glasses[slot]) return;
  slideOutGlasses[slot] = glasses[slot];
  glasses[slot] = nullptr;
}

void GameScene::glassMove() {
  for (int k = 0; k < kSlots; ++k) {
    const auto glass = slideOutGlasses[k];
    if (!glass) continue;
    const CGPoint at = glass->position();
    const CGFloat x = static_cast<CGFloat>(at.x > 240 ? at.x + 3.2 : at.x - 3.2);
    glass->setPosition(CGPointMake(x, at.y));
    if (x < kOffLeft || x > kOffRight) {
      glasses[k] = glass;
      particleCount[k] = 0;
      glass->setDisplayFrame(kFillAnimation, 0);
      slideOutGlasses[k] = nullptr;
    }
  }
  for (int k = 0; k < kSlots; ++k) {
    const auto& glass = glasses[k];
    if (!glass) continue;
    const CGFloat home = homeX(k);
    const CGPoint at = glass->position();
    double x = at.x;
    if (at.x < home - 65) {
      x += 3.2, leftMove[k] = false;
    } else if (at.x < home - 60) {
      x += 0.8, leftMove[k] = false;
    } else if (at.x > home + 5) {
      x -= 3.2, leftMove[k] = true;
    } else if (at.x > home) {
      x -= 0.8, leftMove[k] = true;
    } else {
      x += leftMove[k] ? -0.8 : 0.8;
    }
    glass->setPosition(CGPointMake(static_cast<CGFloat>(x), at.y));
  }
}
