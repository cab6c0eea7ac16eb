// The beer-pour game: a landscape layer of the engine with a pitcher that follows the tilt, three
// glasses that sway in their lanes, and a few widgets laid over the engine's view. Holding a finger
// down pours; beer caught in a glass scores and fills it, a full glass slides off and comes back
// empty, and a game lasts 45 seconds. The menu makes it once and keeps it for the run.
#pragma once
#include <array>
#include <memory>
#include <string>
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "foundation/SharedAs.h"
#include "graphics/UIColor.h"
#include "sensors/UIAccelerometerDelegate.h"
#include "ui/UIAlertViewDelegate.h"

class MyView;
class NSTimer;
class TouchEffect;
class UIButton;
class UILabel;
class UIView;

class GameScene : public Layer, public UIAlertViewDelegate, public UIAccelerometerDelegate {
 public:
  static constexpr int kSlots = 3;
  static constexpr const char* kRulesMessage =
      "Pour as much beer as you can from the pitcher into glasses in 45 sec.\n"
      "You get points for filling a glass and you lose points when you miss.\n"
      "Tilt the device to position the pitcher and press on the screen to pour.\n"
      "Press START to begin.";

  // The engine's node factory: a new, built layer.
  static std::shared_ptr<GameScene> node();

  // The menu, told of the title when the game hands the screen back.
  void setMyView(const std::shared_ptr<MyView>& view) { myView_ = view; }
  const std::shared_ptr<UIButton>& startButton() const { return startButton_; }

  // A later visit: the rules again, then the START button.
  void introduction();
  // The start button: a new 45 s game.
  void start();
  void initializeVariables();
  void initiate();
  void createGlasses();
  // Every second of a game; at 0 the game ends.
  void countDown();

  void alertViewClickedButtonAtIndex(UIAlertView& alertView, int buttonIndex) override;
  void didPresentAlertView(UIAlertView& alertView) override;

  // Pouring and scoring.
  void accelerometerDidAccelerate(UIAccelerometer& accelerometer, const UIAcceleration& acceleration) override;
  bool ccTouchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override;
  bool ccTouchesMoved(const std::set<UITouch*>& touches, UIEvent* event) override { return true; }
  bool ccTouchesEnded(const std::set<UITouch*>& touches, UIEvent* event) override;
  void stopEmitter();
  // One scoring pass over the current pour's particles.
  void checkCollision();
  // The part of a glass that catches beer: its lower half, `offset` in from the left and bottom.
  static CGRect getSpriteRect(const Sprite& sprite, float offset);
  // The sprite's unscaled picture around its position.
  static CGRect getRect(const Sprite& sprite);
  void fillGlasses(int slot, int count);
  void replaceFullGlass(int slot);
  // One step of glass motion (every 0.04 s of a game).
  void glassMove();

  // The game's state, as the hosts' tests read it.
  int gameScore() const { return highScore; }
  int secondsLeft() const { return Count; }
  const std::shared_ptr<Sprite>& pitcher() const { return jar; }
  // The glass standing in `slot` (null while it slides), and the one sliding out of it.
  const std::shared_ptr<Sprite>& glassInSlot(int slot) const { return glasses.at(slot); }
  const std::shared_ptr<Sprite>& slidingGlassInSlot(int slot) const { return slideOutGlasses.at(slot); }
  int caughtInSlot(int slot) const { return particleCount.at(slot); }
  const std::shared_ptr<TouchEffect>& pourEffect() const { return emitter; }

 private:
  GameScene() = default;
  void init();
  std::shared_ptr<GameScene> self() { return sharedAs<GameScene>(this); }
  // A label of the widget table: made, centred, re-fonted, given its text and turned.
  std::shared_ptr<UILabel> addTurnedLabel(const CGRect& frame, CGPoint center, const UIColor& color,
                                          const std::string& text);
  void setStartButtonImages(const char* normal, const char* highlighted);
  void showRules();
  void updateTimerLabel();
  void showScore();
  void putBackSlidingGlasses();
  void stopTimers();
  void hideGlasses();
  void updateBest();
  // The back area: the game hands the screen back to the menu.
  void leaveGame();

  std::shared_ptr<Sprite> jar, bg, barImage, buttonImage;
  std::array<std::shared_ptr<Sprite>, kSlots> glasses, slideOutGlasses;
  std::shared_ptr<TouchEffect> emitter;
  int highScore = 0;
  int Count = 0;
  int displayFrame = 0;
  int oldScore = 0;
  std::array<int, kSlots> particleCount{};
  std::array<bool, kSlots> leftMove{};
  double accY1 = 0;
  bool touchFlag = false;
  bool mustRotate = false;
  std::shared_ptr<UIButton> startButton_;
  std::shared_ptr<UILabel> score, score1, timerLabel, backLabel;
  std::shared_ptr<NSTimer> timeCalculation, glassMoveTimer;
  std::shared_ptr<UIView> temp;
  // The menu outlives the layer; a weak reference keeps the two from holding each other.
  std::weak_ptr<MyView> myView_;
};
