// The hand-eye test itself: a target of three discs that wanders, bounces off a frame that narrows
// every second and speeds up, for 20 seconds from the first touch. A touch near enough to the centre
// is good, any other bad; at the end the score (good minus bad) goes to the hand-eye best and a
// result dialog, delegated to the screen, gives a verdict by the ratio of good to bad touches.
#pragma once
#include <memory>
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UIView.h"

class NSTimer;
class UIAlertViewDelegate;

class HandEyeView : public UIView {
 public:
  // `controller` is the screen, which gets the result dialog's click; the view does not keep it alive.
  HandEyeView(const CGRect& frame, const std::shared_ptr<UIAlertViewDelegate>& controller);
  const char* className() const override { return "HandEyeView"; }

  void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override;
  void tact();
  void speed();
  void countdown();
  void ttime();
  // Stops the test where it is; the taxi drives on.
  void finish();
  void drawRect(Canvas& canvas, const CGRect& rect) override;

  // The truncated distance between two points.
  static int distanceBetweenPoints(CGPoint a, CGPoint b);
  // The verdict for `good` and `bad` touches, and whether it sends the taxi.
  static const char* verdict(int good, int bad, bool* taxi);

  CGPoint target() const { return myPoint; }
  int goodTouches() const { return good; }
  int badTouches() const { return bad; }
  bool isOver() const { return over; }

 private:
  // A random direction at the current speed; both parts come out positive.
  void newDirection();
  void end();
  std::shared_ptr<NSTimer> repeating(double interval, void (HandEyeView::*step)());

  CGPoint myPoint = CGPointMake(160, 170);
  CGPoint userTouch;
  bool touched = false;
  int distance = 0;
  int state = 0;  // movement ticks since the last touch: the marker's ring
  std::shared_ptr<NSTimer> timer;
  int xdirection = 1, ydirection = 1;
  std::shared_ptr<NSTimer> speedTimer;
  int plus = 3;  // widens the good radius and narrows the bounce frame, by 1 a second
  int moveSpeed = 0;
  double moveAngle = 0;
  int good = 0, bad = 0;
  std::shared_ptr<NSTimer> countDownTimer;
  int secs = 20;
  bool over = false;
  std::weak_ptr<UIAlertViewDelegate> controller;
  std::shared_ptr<UIImageView> taxiView;
  std::shared_ptr<NSTimer> taxiTimer;
  float tx = 0;
  int highScore = 0;
  std::shared_ptr<UILabel> timeLabel;
  std::shared_ptr<UILabel> timeValue;
};
