#include "tests/HandEyeView.h"
#include <cmath>
#include <limits>
#include "app/ScoreState.h"
#include "foundation/NSTimer.h"
#include "foundation/Random.h"
#include "foundation/SharedAs.h"
#include "foundation/StringFormat.h"
#include "graphics/UIImage.h"
#include "ui/UIAlertView.h"

namespace {
constexpr double kStep = 0.7999999999999999;  // points per tick for each step of velocity
constexpr int kTouchesNeeded = 10;             // more than this for a ratio verdict
const char* const kResultFormat =
    "%s\n\nYou got %d good touches and %d bad touches.  Your score for this attempt is %d.  "
    "The highest score for all your attempts is %d.";

std::shared_ptr<UILabel> caption(const CGRect& frame, const char* text) {
  auto label = std::make_shared<UILabel>(frame);
  label->setFont(UIFont::fontWithName("Arial", 15));
  label->setTextColor(UIColor::whiteColor());
  label->setBackgroundColor(UIColor::clearColor());
  label->setText(text);
  return label;
}
}  // namespace

HandEyeView::HandEyeView(const CGRect& frame, const std::shared_ptr<UIAlertViewDelegate>& controller)
    : UIView(frame), controller(controller) {
  timeLabel = caption(CGRectMake(10, -15, 200, 50), "Seconds remaining:");
  addSubview(timeLabel);
  timeValue = caption(CGRectMake(150, -15, 50, 50), "20");
  addSubview(timeValue);
}

int HandEyeView::distanceBetweenPoints(CGPoint a, CGPoint b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

std::shared_ptr<NSTimer> HandEyeView::repeating(double interval, void (HandEyeView::*step)()) {
  return NSTimer::scheduledTimerKeptBy(sharedAs<HandEyeView>(this), interval, true, step);
}

void HandEyeView::touchesBegan(const std::set<UITouch*>& touches, UIEvent*) {
  if (over || touches.empty()) return;
  userTouch = (*touches.begin())->locationInView(this);
  touched = true;
  distance = distanceBetweenPoints(myPoint, userTouch);
  if (distance < plus + 20) {
    ++good;
  } else {
    ++bad;
  }
  state = 0;
  setNeedsDisplay();
  // The first touch starts the clock.
  if (!timer) timer = repeating(0.04, &HandEyeView::tact);
  if (!speedTimer) speedTimer = repeating(1.0, &HandEyeView::speed);
  if (!countDownTimer) countDownTimer = repeating(1.0, &HandEyeView::countdown);
}

void HandEyeView::newDirection() {
  moveAngle = static_cast<double>(arc4random() % 360) / 180.0 * 3.1415;
  xdirection = static_cast<int>(std::fabs(std::cos(moveAngle) * moveSpeed));
  ydirection = static_cast<int>(std::fabs(std::sin(moveAngle) * moveSpeed));
}

void HandEyeView::tact() {
  if (++state > 4) {
    state = 0;
    touched = false;
  }
  myPoint.x = static_cast<float>(myPoint.x + xdirection * kStep);
  myPoint.y = static_cast<float>(myPoint.y + ydirection * kStep);
  const float x = myPoint.x, y = myPoint.y;
  // Off the sides: away from the side, up or down depending on the half it is in.
  if (x >= static_cast<float>(260 - plus) || x < static_cast<float>(plus + 60)) {
    newDirection();
    if (x >= static_cast<float>(260 - plus)) xdirection = -xdirection;
    if (y >= 205) ydirection = -ydirection;
  }
  // Off the top or the bottom: away from it, left or right depending on the half it is in.
  if (y >= static_cast<float>(350 - plus) || y < static_cast<float>(plus + 60)) {
    newDirection();
    if (y >= static_cast<float>(350 - plus)) ydirection = -ydirection;
    if (x >= 160) xdirection = -xdirection;
  }
  setNeedsDisplay();
}

void HandEyeView::speed() {
  ++plus;
  ++moveSpeed;
}

void HandEyeView::countdown() {
  if (--secs <= 0) end();
  timeValue->setText(stringWithFormat("%d", secs));
}

void HandEyeView::finish() {
  over = true;
  for (auto* t : {&countDownTimer, &speedTimer, &timer}) {
    if (*t) (*t)->invalidate();
    t->reset();
  }
}

const char* HandEyeView::verdict(int good, int bad, bool* taxi) {
  *taxi = false;
  if (good + bad <= kTouchesNeeded) {
    return "You failed.\nYou do understand it's the little circle in the middle of the screen you're trying to hit, "
           "right...? ";
  }
  const float r = bad == 0 ? std::numeric_limits<float>::infinity()
                           : static_cast<float>(good) / static_cast<float>(bad);
  if (r < 0.5f && good == 0) {
    return "Whoa! You failed.\n\nOkay, let's start again from the beginning. Your finger is that long straight "
           "thing at the end of your hand...";
  }
  if (r < 0.5f) {
    *taxi = true;
    return "Whoa! You failed, you got a bad score, a really bad score.\n\nDude... Call a cab. Better yet, call two "
           "in case the first one gets lost!";
  }
  if (r < 1.0f) return "You failed, you should probably lay down and sleep it off.";
  if (r < 1.5f) return "You failed.\n\nYikes! Set down the iPhone/iPod before you fall down...";
  if (good + bad > 120 && r > 8.0f) return "You got an excellent score, you must play too many video games.";
  if (r < 2.0f) return "You got a passing score, but we are not sure you should be driving.";
  if (r < 5.0f) return "You passed.\n\nAre you SURE you\u2019ve been drinking?";
  return "Excellent! If you've been drinking, stop now, you're wasting your money.";
}

void HandEyeView::end() {
  secs = 0;
  finish();
  setNeedsDisplay();
  bool taxi = false;
  const char* text = verdict(good, bad, &taxi);
  highScore = applyAttemptScore(handScore, good - bad);
  UIAlertView::initWithTitle("", stringWithFormat(kResultFormat, text, good, bad, highScore, handScore.get()),
                             controller.lock(), "CONTINUE")
      ->show();
  if (!taxi) return;
  taxiView = std::make_shared<UIImageView>(CGRectMake(320, 360, 118, 60));
  taxiView->setImage(UIImage::imageNamed("Taxi.png"));
  addSubview(taxiView);
  tx = 320;
  taxiTimer = repeating(0.05, &HandEyeView::ttime);
}

void HandEyeView::ttime() {
  tx -= 4;
  taxiView->setFrame(CGRectMake(tx, 360, 118, 60));
  if (tx <= -120) {
    taxiTimer->invalidate();
    taxiTimer = nullptr;
  }
}

void HandEyeView::drawRect(Canvas& canvas, const CGRect& rect) {
  const float x = myPoint.x, y = myPoint.y;
  canvas.fillEllipse(CGRectMake(x - 60, y - 60, 122, 122), UIColor::redColor());
  canvas.fillEllipse(CGRectMake(x - 40, y - 40, 82, 82), UIColor::whiteColor());
  canvas.fillEllipse(CGRectMake(x - 20, y - 20, 42, 42), UIColor::blueColor());
  canvas.fillRect(CGRectMake(x, y, 1, 1), UIColor::whiteColor());
  if (!touched) return;
  const float ux = userTouch.x, uy = userTouch.y;
  // Black when the touch was on the target's square, red otherwise.
  const UIColor color = CGRectMake(x - 60, y - 60, 120, 120).contains(userTouch) ? UIColor::blackColor()
                                                                                  : UIColor::redColor();
  canvas.fillRect(CGRectMake(ux, uy, 1, 1), color);
  if (state >= 4) return;
  const float grow = static_cast<float>(2 * state);
  canvas.strokeEllipse(CGRectMake(ux - 4 - grow, uy - 4 - grow, 10 + 2 * grow, 10 + 2 * grow), color, 1);
}
