// "Stack'em", the stacking game: objects fall onto a can on a small floor that the player slides by
// tilting the device. A turn ends when the stack falls; a game has three turns, and its score is the
// sum of the bonuses for new records of how many objects of a kind ride the stack at once. Every step
// of play runs in the accelerometer callback; a fall starts the next turn 5 s later, and the third
// one ends the game 2 s later.
#pragma once
#include <array>
#include <memory>
#include <string>
#include "games/StackWorld.h"
#include "sensors/UIAccelerometerDelegate.h"
#include "ui/UIAlertViewDelegate.h"
#include "ui/UIViewController.h"

class MyView;
class UIButton;
class UILabel;

class VerorEZ : public UIViewController, public StackWorld, public UIAccelerometerDelegate, public UIAlertViewDelegate {
 public:
  static std::shared_ptr<VerorEZ> init();
  const char* className() const override { return "VerorEZ"; }

  void setMyView(std::shared_ptr<MyView> menu) { myView_ = std::move(menu); }
  const std::shared_ptr<MyView>& myView() const { return myView_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void accelerometerDidAccelerate(UIAccelerometer& accelerometer, const UIAcceleration& acceleration) override;
  void alertViewClickedButtonAtIndex(UIAlertView& alertView, int buttonIndex) override;

  // Starts a turn: fresh objects and layout after a fall, then the accelerometer.
  void start();
  // The next turn after a fall, or a new game after the third.
  void tryagainClicked();
  // The end of a game: the best since launch, then the Game Over dialog.
  void gameOverClicked();
  void showScoreImage(const std::string& name);
  void setInitialPosition();

  void bonus(StackKind kind, int index, float y) override;
  void fall() override;
  // The wobble: each counted object's picture shifts and turns a little more every tick.
  void fallThestack() override;

  // The fall message for the turns left.
  static std::string fallMessage(int turnLeft);

  std::array<std::shared_ptr<UIImageView>, 4> verorEzBgUpper;  // verorEzBg1 .. verorEzBg4
  std::shared_ptr<UILabel> scoreLabel;
  std::shared_ptr<UILabel> scoreValue;
  std::shared_ptr<UIButton> tryagain;
  std::shared_ptr<UILabel> stackFallMsg;
  std::shared_ptr<UIImageView> scoreImage;
  int turnLeft = 3;
  int statusBarOffset = -20;
  bool isBack = false;
  int highestCan = 0;
  int highScore = 0;  // the game's score
  int oldScore = 0;   // the best game of this visit
  int gameOverCount = 0;
  double accelX = 0;

 private:
  VerorEZ() = default;
  // Raises `highestCan` and, from the fourth bonus of a turn, scrolls the backgrounds down.
  void scrollCheck(StackKind kind, float y);
  void showScore();
  template <typename Self>
  std::shared_ptr<Self> as() {
    return std::shared_ptr<Self>(shared_from_this(), static_cast<Self*>(this));
  }

  std::shared_ptr<MyView> myView_;
};
