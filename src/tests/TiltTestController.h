// A 30-second tilt test: the accelerometer is sampled 50 times a second; a sample tilted more than
// 0.1 g on x or y is a miss (wobble episodes are counted at most once per 100 samples), a jolt beyond
// 1.5 g fails the test at the next second. The score is 1500 minus twice the misses, never below 0;
// a result dialog with a verdict by episodes returns to the menu. The balance and straight-line
// tests are this screen with their own pictures, frames and texts.
#pragma once
#include <array>
#include <memory>
#include "sensors/UIAccelerometer.h"
#include "sensors/UIAccelerometerDelegate.h"
#include "ui/UIAlertView.h"
#include "ui/UIAlertViewDelegate.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UITextViewDelegate.h"
#include "ui/UIViewController.h"

class AccelerometerView;
class MyView;
class NSTimer;

// What tells one tilt test from the other.
struct TiltTestData {
  const char* title;
  const char* bottomImage;
  const char* topImage;
  CGRect timerLabelFrame;
  CGRect crosshairFrame;
  int* best;  // the test's best since launch
  const char* intro;
  const char* failFormat;  // score, best, maximum
  // By wobble episodes: 10 or more, 7 to 9, 4 to 6, 2 or 3, 0 or 1.
  std::array<const char*, 5> verdicts;
};

class TiltTestController : public UIViewController,
                           public UIAccelerometerDelegate,
                           public UITextViewDelegate,
                           public UIAlertViewDelegate {
 public:
  static constexpr int kMaximumScore = 1500;

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void start();
  void accelerometerDidAccelerate(UIAccelerometer& accelerometer, const UIAcceleration& acceleration) override;
  void tact();
  void alertViewClickedButtonAtIndex(UIAlertView& alertView, int buttonIndex) override;

 protected:
  TiltTestController(const std::shared_ptr<MyView>& main, const TiltTestData& data);

 private:
  std::string resultMessage() const;

  const TiltTestData& data;
  std::shared_ptr<AccelerometerView> aView;
  std::shared_ptr<NSTimer> timer;   // the 0.2 s redraw
  std::shared_ptr<NSTimer> timer2;  // the 1 s countdown
  int count = 0;                    // seconds left
  int errors = 0;                   // wobble episodes
  int errCountDown = 0;             // samples left in the hold-off after an episode
  std::shared_ptr<UILabel> timerLabel;
  bool testRunning = false;
  bool fail = false;
  bool noStart = false;  // started: the next dialog click leaves the screen
  std::weak_ptr<MyView> main;
  std::shared_ptr<UIImageView> timage;
  int hit = 0;
  int miss = 0;
  int highScore = 0;
  int inputs = 0;
  std::shared_ptr<UIView> rootView;  // built once and kept
};
