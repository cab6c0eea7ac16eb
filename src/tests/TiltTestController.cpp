#include "tests/TiltTestController.h"
#include <algorithm>
#include "app/MyView.h"
#include "app/ScoreState.h"
#include "foundation/NSTimer.h"
#include "foundation/SharedAs.h"
#include "foundation/StringFormat.h"
#include "graphics/UIImage.h"
#include "tests/AccelerometerView.h"
#include "tests/BorrowedBanner.h"
#include "tests/FieldLabel.h"
#include "ui/UIScreen.h"

namespace {
constexpr double kSampleInterval = 0.02;
constexpr double kMissBound = 0.1;
constexpr double kFailBound = 1.5;
constexpr int kHoldOff = 100;  // samples after an episode before a miss counts another
constexpr int kSeconds = 30;
const char* const kResultFormat =
    "%s \n\nYour score for this attempt is %d.\nYour best score overall for this session is %d.\n"
    "The maximum possible score is %d.";

bool beyond(double value, double bound) { return value < -bound || value > bound; }
}  // namespace

TiltTestController::TiltTestController(const std::shared_ptr<MyView>& main, const TiltTestData& data)
    : data(data), main(main) {
  setTitle(data.title);
}

void TiltTestController::loadView() {
  if (rootView) {
    setView(rootView);
    return;
  }
  rootView = std::make_shared<UIView>(UIScreen::mainScreen().applicationFrame());
  rootView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setView(rootView);

  auto bottom = std::make_shared<UIImageView>(CGRectMake(0, 0, 320, 416));
  bottom->setImage(UIImage::imageNamed(data.bottomImage));
  rootView->addSubview(bottom);
  timage = std::make_shared<UIImageView>(CGRectMake(0, 0, 320, 416));
  timage->setImage(UIImage::imageNamed(data.topImage));
  rootView->addSubview(timage);

  timerLabel = fieldLabelWithFrame(data.timerLabelFrame, " ", UIColor::redColor());
  timerLabel->setFont(UIFont::fontWithName("Arial", 26));
  rootView->addSubview(timerLabel);

  aView = std::make_shared<AccelerometerView>(data.crosshairFrame);
  aView->setBackgroundColor(UIColor::clearColor());
  rootView->addSubview(aView);
  aView->setTimage(timage);

  UIAlertView::initWithTitle("", data.intro, sharedAs<UIAlertViewDelegate>(this), "START")->show();
}

void TiltTestController::viewWillAppear(bool) {
  borrowBanner(main, *view(), CGPointMake(0, 367));
}

void TiltTestController::viewWillDisappear(bool) {
  UIAccelerometer::sharedAccelerometer().setDelegate(nullptr);
  if (timer) timer->invalidate();
  timer = nullptr;
  if (timer2) timer2->invalidate();
  timer2 = nullptr;
}

void TiltTestController::start() {
  auto& accelerometer = UIAccelerometer::sharedAccelerometer();
  accelerometer.setUpdateInterval(kSampleInterval);
  auto self = sharedAs<TiltTestController>(this);
  accelerometer.setDelegate(sharedAs<UIAccelerometerDelegate>(this));
  timer = NSTimer::scheduledTimerWithTimeInterval(0.2, true, [view = aView](NSTimer&) { view->setNeedsDisplay(); });
  if (count > 0) return;
  noStart = true;
  count = kSeconds;
  errors = hit = miss = inputs = 0;
  fail = false;
  errCountDown = 0;
  timerLabel->setText("00:30");
  timer2 = NSTimer::scheduledTimerKeptBy(self, 1.0, true, &TiltTestController::tact);
  testRunning = true;
}

void TiltTestController::accelerometerDidAccelerate(UIAccelerometer&, const UIAcceleration& a) {
  aView->adata(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z));
  if (!testRunning) return;
  ++inputs;
  if (errCountDown > 0) --errCountDown;
  if (beyond(a.x, kFailBound) || beyond(a.y, kFailBound)) {
    fail = true;
    count = 1;  // ends the test at the next tick
  }
  if (beyond(a.x, kMissBound) || beyond(a.y, kMissBound)) {
    if (errCountDown == 0) {
      ++errors;
      errCountDown = kHoldOff;
    }
    ++miss;
  } else {
    ++hit;
  }
}

void TiltTestController::tact() {
  --count;
  timerLabel->setText((count <= 9 ? "00:0" : "00:") + std::to_string(count));
  if (count > 0) return;
  if (timer2) timer2->invalidate();
  timer2 = nullptr;
  testRunning = false;
  // The redraw and the samples go on under the dialog until the screen is left.
  highScore = std::clamp(hit - miss + kMaximumScore - inputs, 0, kMaximumScore);
  highScore = applyAttemptScore(*data.best, highScore);
  UIAlertView::initWithTitle("", resultMessage(), sharedAs<UIAlertViewDelegate>(this), "OK")->show();
}

std::string TiltTestController::resultMessage() const {
  if (fail) return stringWithFormat(data.failFormat, highScore, *data.best, kMaximumScore);
  const int verdict = errors >= 10 ? 0 : errors >= 7 ? 1 : errors >= 4 ? 2 : errors >= 2 ? 3 : 4;
  return stringWithFormat(kResultFormat, data.verdicts[verdict], highScore, *data.best, kMaximumScore);
}

void TiltTestController::alertViewClickedButtonAtIndex(UIAlertView&, int) {
  auto menu = main.lock();
  if (noStart) {
    if (menu && menu->navigationController()) menu->navigationController()->popViewControllerAnimated(true);
  } else {
    start();
  }
  if (menu) menu->setMyTitle();
}
