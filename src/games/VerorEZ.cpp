#include "games/VerorEZ.h"
#include <algorithm>
#include <cmath>
#include "app/StretchableImage.h"
#include "app/MyView.h"
#include "app/ScoreState.h"
#include "ads/GenericAdView.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedAs.h"
#include "foundation/StringFormat.h"
#include "graphics/UIImage.h"
#include "sensors/UIAccelerometer.h"
#include "ui/UIAlertView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"

namespace {

constexpr double kAccelerometerInterval = 0.025;
constexpr double kNextTurnDelay = 5.0;
constexpr double kGameOverDelay = 2.0;
constexpr double kFlashDuration = 2.0;
constexpr double kScrollDuration = 0.8;
constexpr float kFloorMinX = 10, kFloorMaxX = 310;
constexpr int kCanScrollLimit = 40;

const char* const kRules =
    "Stack the falling objects on the can. Control the can by tilting the device.\n"
    "You get points for each object you stack but you lose points if you miss any objects.\n"
    "A round ends when the stack falls. You have three rounds to stack the objects and your score is "
    "the sum of the scores of each of the three rounds.\n"
    "Press START to begin.";

std::shared_ptr<UILabel> makeLabel(const CGRect& frame) {
  auto label = std::make_shared<UILabel>(frame);
  label->setFont(UIFont::fontWithName("Arial", 20));
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextColor(UIColor::whiteColor());
  return label;
}

}  // namespace

std::shared_ptr<VerorEZ> VerorEZ::init() {
  std::shared_ptr<VerorEZ> self(new VerorEZ());
  self->setTitle("Stack'em");
  return self;
}

std::string VerorEZ::fallMessage(int turnLeft) {
  return stringWithFormat(turnLeft == 1 ? "A little tipsy?  Stacking not your thing?  Do you know what you’re doing?  "
                                          "You have %d turn left."
                                        : "A little tipsy?  Stacking not your thing?  Do you know what you’re doing?  "
                                          "You have %d turns left.",
                          turnLeft);
}

void VerorEZ::viewDidLoad() {
  statusBarOffset = -20;
  UIViewController::viewDidLoad();
  oldScore = 0;
  gameOverCount = 0;
  turnLeft = 3;
  isBack = false;

  auto root = view();
  for (auto& upper : verorEzBgUpper) {
    upper = std::make_shared<UIImageView>(UIImage::imageNamed("verorez_bg1.png"));
    root->addSubview(upper);
  }
  verorEzBg = std::make_shared<UIImageView>(UIImage::imageNamed("verorez_bg.png"));
  root->addSubview(verorEzBg);
  floor = std::make_shared<UIImageView>(UIImage::imageNamed("floor.png"));
  floor->setFrame(CGRectMake(0, 0, 20, 8));
  verorEzBg->addSubview(floor);

  scoreLabel = makeLabel(CGRectMake(0, statusBarOffset + 50, 200, 50));
  scoreLabel->setText("Score:");
  root->addSubview(scoreLabel);
  scoreValue = makeLabel(CGRectMake(0, statusBarOffset + 50, 200, 50));
  root->addSubview(scoreValue);

  scoreImage = std::make_shared<UIImageView>(CGRectMake(160, statusBarOffset + 240, 95, 93));
  root->addSubview(scoreImage);
  scoreImage->setAlpha(0);

  tryagain = UIButton::buttonWithType(UIButtonType::Custom);
  tryagain->setFrame(CGRectMake(0, statusBarOffset, 170, 55));
  tryagain->setCenter(CGPointMake(160, statusBarOffset + 240));
  tryagain->titleLabel()->setFont(UIFont::fontWithName("Arial", 27));
  tryagain->setTitleColor(UIColor::blackColor(), UIControlState::Normal);
  auto blank = stretchableImageNamed("but_off_blank.png");
  tryagain->setBackgroundImage(blank, UIControlState::Normal);
  tryagain->setBackgroundImage(blank, UIControlState::Highlighted);
  tryagain->setTitle("Try Again ?", UIControlState::Normal);
  tryagain->addTarget(sharedAs<VerorEZ>(this), &VerorEZ::tryagainClicked, UIControlEvents::TouchUpInside);
  tryagain->setAlpha(0);
  root->addSubview(tryagain);

  stackFallMsg = makeLabel(CGRectMake(0, 200, 250, 120));
  stackFallMsg->setCenter(CGPointMake(160, 210));
  stackFallMsg->setText(fallMessage(turnLeft));
  stackFallMsg->setNumberOfLines(4);
  stackFallMsg->setTextAlignment(UITextAlignment::Center);
  stackFallMsg->setBackgroundColor(UIColor::blackColor());
  stackFallMsg->setTextColor(UIColor::yellowColor());
  root->addSubview(stackFallMsg);
  stackFallMsg->setAlpha(0);

  setInitialPosition();
  initialization();
  setupChipmuck();
  generateCan();
  generateGlass();
  generateLime();

  highScore = 0;
  showScore();

  UIAlertView::initWithTitle("", kRules, sharedAs<UIAlertViewDelegate>(this), "START")->show();
}

void VerorEZ::setInitialPosition() {
  verorEzBg->setCenter(CGPointMake(160, statusBarOffset + 240));
  // Upwards from the base, 480 points apart.
  for (std::size_t i = 0; i < verorEzBgUpper.size(); ++i) {
    verorEzBgUpper[i]->setCenter(CGPointMake(160, static_cast<CGFloat>(statusBarOffset - 240 - 480 * static_cast<int>(i))));
  }
  floor->setCenter(CGPointMake(160, statusBarOffset + 480));
  scoreLabel->setCenter(CGPointMake(100, 60));
  scoreValue->setCenter(CGPointMake(170, 60));
  tryagain->setCenter(CGPointMake(160, 220));
}

void VerorEZ::viewWillAppear(bool) {
  if (!myView_) return;
  auto banner = myView_->ad();
  if (!banner) return;
  CGRect frame = banner->frame();
  frame.origin = CGPointMake(0, 0);
  banner->setFrame(frame);
  view()->addSubview(banner);
}

void VerorEZ::viewWillDisappear(bool) {
  if (!isBack) {
    isGameOver = true;
    isBack = true;
    UIAccelerometer::sharedAccelerometer().setDelegate(nullptr);
    removeObjects();
  }
  // Leaving in the middle of a game counts its score so far.
  applyRunningMaximum(stackScore, oldScore, highScore);
  if (myView_) myView_->setMyTitle();
}

void VerorEZ::start() {
  highestCan = 0;
  if (isGameOver) {
    setInitialPosition();
    initialization();
    generateCan();
    generateGlass();
    generateLime();
    showScore();
  }
  tryagain->setAlpha(0);
  isGameOver = false;
  auto& accelerometer = UIAccelerometer::sharedAccelerometer();
  accelerometer.setUpdateInterval(kAccelerometerInterval);
  accelerometer.setDelegate(sharedAs<UIAccelerometerDelegate>(this));
}

void VerorEZ::accelerometerDidAccelerate(UIAccelerometer&, const UIAcceleration& acceleration) {
  accelX = acceleration.x * 30.0;
  const double floorX = floorBody->position().x;
  tick();
  // The floor moves only under a counted stack, and not at all when it would leave its bounds.
  if (prevStackCount >= 1 && !isGameOver) {
    const double nx = floorX + accelX;
    if (nx >= kFloorMinX && nx <= kFloorMaxX) stackMove(static_cast<float>(nx));
  }
}

void VerorEZ::bonus(StackKind kind, int index, float y) {
  switch (kind) {
    case StackKind::Glass:
      highScore += 30;
      showScoreImage("score_blank+30.png");
      break;
    case StackKind::Lime:
      highScore += 50;
      showScoreImage("score_blank+50.png");
      break;
    case StackKind::Can:
      // The base can stood there from the start: it earns nothing.
      if (index != 0) {
        highScore += 10;
        showScoreImage("score_blank+10.png");
      }
      break;
  }
  showScore();
  canOnScreen += 1;
  scrollCheck(kind, y);
}

void VerorEZ::scrollCheck(StackKind kind, float y) {
  if (canOnScreen <= 3) {
    if (kind == StackKind::Can && y > static_cast<float>(highestCan)) highestCan = static_cast<int>(y);
    return;
  }
  if (!(y > static_cast<float>(highestCan))) return;
  int shift = static_cast<int>(y - static_cast<float>(highestCan));
  highestCan = static_cast<int>(y);
  if (kind == StackKind::Can) shift = std::min(shift, kCanScrollLimit);
  // The floor and the objects are in verorEzBg: the stack sinks with it.
  UIView::beginAnimations("");
  UIView::setAnimationDuration(kScrollDuration);
  const auto moveDown = [shift](UIView& background) {
    CGPoint c = background.center();
    c.y += static_cast<CGFloat>(shift);
    background.setCenter(c);
  };
  moveDown(*verorEzBg);
  for (auto& upper : verorEzBgUpper) moveDown(*upper);
  UIView::commitAnimations();
}

void VerorEZ::showScoreImage(const std::string& name) {
  scoreImage->setImage(UIImage::imageNamed(name));
  UIView::beginAnimations("");
  UIView::setAnimationDuration(kFlashDuration);
  scoreImage->setAlpha(1);
  UIView::commitAnimations();
  // Committed right after the first: it takes over from where the first ends, so the picture shows
  // at once and fades out.
  UIView::beginAnimations("");
  UIView::setAnimationDuration(kFlashDuration);
  UIView::setAnimationBeginsFromCurrentState(false);
  scoreImage->setAlpha(0);
  UIView::commitAnimations();
}

void VerorEZ::showScore() { scoreValue->setText(stringWithFormat("%d", highScore)); }

void VerorEZ::fall() {
  chipmunkTime = 20;
  view()->bringSubviewToFront(tryagain.get());
  isGameOver = true;
  turnLeft -= 1;
  gameOverCount += 1;
  // The stack loses its support.
  CGPoint floorAt = floorBody->position();
  floorAt.x += 300;
  floorBody->setPosition(floorAt);
  auto self = sharedAs<VerorEZ>(this);
  if (gameOverCount > 2) {
    RunLoop::main().schedule(kGameOverDelay, [self] { self->gameOverClicked(); });
  } else {
    RunLoop::main().schedule(kNextTurnDelay, [self] { self->tryagainClicked(); });
    stackFallMsg->setText(fallMessage(turnLeft));
    stackFallMsg->setAlpha(1);
  }
}

void VerorEZ::fallThestack() {
  for (StackKind which : kKinds) {
    const Kind k = kind(which);
    for (int i = 0; i < k.counter; ++i) {
      if (!k.stack[i].isStacked) continue;
      const CGPoint v = k.stack[i].body->velocity();
      const float a = static_cast<float>(std::atan2(static_cast<double>(v.x), static_cast<double>(v.y)));
      const float r = static_cast<float>(a * M_PI / 180);
      const bool even = i % 2 == 0;
      // Cans and glasses shift right on even indices, limes left; odd ones the other way.
      const CGFloat dx = (even != (which == StackKind::Lime)) ? 2 : -2;
      UIImageView& picture = *k.views[i];
      picture.setTransform(CGAffineTransformRotate(CGAffineTransformTranslate(picture.transform(), dx, 0), even ? r : -r));
    }
  }
}

void VerorEZ::tryagainClicked() {
  highestCan = 0;
  if (isBack) return;
  if (gameOverCount == 3) {
    gameOverCount = 0;
    turnLeft = 3;
    oldScore = std::max(oldScore, highScore);
    highScore = 0;
  } else {
    stackFallMsg->setAlpha(0);
  }
  UIAccelerometer::sharedAccelerometer().setDelegate(nullptr);
  removeObjects();
  tryagain->setAlpha(0);
  start();
}

void VerorEZ::gameOverClicked() {
  applyRunningMaximum(stackScore, oldScore, highScore);
  UIAlertView::initWithTitle("",
                             stringWithFormat("Game Over. You're Drunk! You’re cut off. Your current score is %d for "
                                              "this session & highest score for overall session is %d.",
                                              highScore, stackScore.get()),
                             sharedAs<UIAlertViewDelegate>(this), "OK")
      ->show();
}

void VerorEZ::alertViewClickedButtonAtIndex(UIAlertView&, int buttonIndex) {
  if (buttonIndex == 0 && !isGameOver) {
    start();  // the rules dialog's "START"
  } else if (gameOverCount == 3) {
    tryagain->setAlpha(1);  // the Game Over dialog's "OK"
  }
}
