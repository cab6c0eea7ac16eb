#include "breath/BreathController.h"
#include "app/StretchableImage.h"
#include "AudioViews/GLLevelMeter.h"
#include "app/MyView.h"
#include "app/ScoreState.h"
#include "audio/AVAudioSession.h"
#include "foundation/NSTimer.h"
#include "foundation/Random.h"
#include "foundation/SharedAs.h"
#include "foundation/StringFormat.h"
#include "graphics/UIImage.h"
#include "sensors/UIAccelerometer.h"
#include "sensors/UIDevice.h"
#include "tests/BorrowedBanner.h"
#include "tests/FieldLabel.h"
#include "ui/UIAlertView.h"
#include "ui/UIScreen.h"

namespace {
const char* const kIntro =
    "Determine your Blood Alcohol Content by breathing lightly into the hole in the bottom on your device. You "
    "should breathe for approximately 3 seconds. When you are finished, press the DONE button.\n\nPress START to "
    "begin.";
const char* const kNoTip =
    "Could not get a good result, you must hold the %s vertically up to your mouth and breath lightly into the "
    "bottom of it.";
const char* const kGotcha = "GOTCHA!\n\nKvorra?\n\nDid you really think that this %s could analyze your breath?";

constexpr double kMicTick = 0.5;
constexpr double kTrickTick = 2.0;
constexpr double kSampleInterval = 0.02;
constexpr double kTipThreshold = 0.2;  // g on y
constexpr int kTrickTicks = 10;
// The trick's figure after each of the first five counted ticks.
constexpr float kTrickFigures[] = {0, 0.02f, 0.05f, 0.09f, 0.12f};

constexpr int kJokeCount = 14;
constexpr const char* kJokes[kJokeCount] = {
    "Your breath is so stank, when you talk your teeth duck.",
    "Your breath is so stank, when you talk your lips go numb.",
    "You have \"exactly\" breath... your breath smells exactly like your ass.",
    "Your breath is so bad, the military considers it to be a weapon of mass destruction.",
    "Your breath is so stank, we suggest gargling with 2000 flushes.",
    "Are you brushing your mouth with a toilet brush?",
    "Your breath is so foul we suggest smoking some incense.",
    "When someone takes your temperature, does the thermometer say I quit?",
    "Your breath is so bad that I'll bet your toothbrush prays before you use it.",
    "Your breath is so bad, your tongue and teeth are making plans to escape.",
    "Your breath is so stank that when a paramedic gave you mouth-to-mouth, he died.",
    "Your breath is so bad that your birthday candles run away before you can blow them out.",
    "What crawled into your mouth and died?",
    "Your breath is so bad, you may have just violated your iPhone warranty.",
};
}  // namespace

BreathController::BreathController(const std::shared_ptr<MyView>& main) : main(main) { setTitle("Breathalyzer Test"); }

std::shared_ptr<BreathController> BreathController::initWithMain(const std::shared_ptr<MyView>& main) {
  return std::shared_ptr<BreathController>(new BreathController(main));
}

void BreathController::loadView() {
  if (bview) {
    setView(bview);
    return;
  }
  highScore = 0;
  oldScore = 0;
  bview = std::make_shared<UIView>(UIScreen::mainScreen().applicationFrame());
  bview->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setView(bview);

  bimage = std::make_shared<UIImageView>(CGRectMake(0, 0, 320, 480));
  bimage->setBackgroundColor(UIColor::whiteColor());
  bimage->setImage(UIImage::imageNamed("BreathalyzerIntro.png"));
  bview->addSubview(bimage);

  bacText = std::make_shared<UIImageView>(UIImage::imageNamed("PercentBAC.png"));
  bacText->setCenter(CGPointMake(260, 35));
  for (int i = 0; i < 5; ++i) {
    colorStrips[i] = std::make_shared<UIImageView>(UIImage::imageNamed("white" + std::to_string(i + 1) + ".png"));
    colorStrips[i]->setCenter(CGPointMake(160, 265.0f - 45.0f * static_cast<float>(i)));
  }

  frequency = 0;
  bacValue = std::make_shared<UILabel>(CGRectMake(0, 0, 185, 50));
  showFigure();
  bacValue->setFont(UIFont::fontWithName("DB LCD Temp", 48));
  bacValue->setBackgroundColor(UIColor::clearColor());
  bacValue->setTextColor(UIColor::blackColor());
  bacValue->setCenter(CGPointMake(205, 30));

  startButton = makeButton(CGRectMake(75, 350, 170, 55), "Start", &BreathController::start);
  doneButton = makeButton(CGRectMake(75, 295, 170, 55), "Done", &BreathController::done);
  tryagain = makeButton(CGRectMake(75, 295, 170, 55), "Try Again?", &BreathController::start);
  bview->addSubview(startButton);

  startLabel = fieldLabelWithFrame(CGRectMake(20, 180, 300, 30), " ", UIColor::redColor());
  bview->addSubview(startLabel);

  meter = std::make_shared<GLLevelMeter>();
  hasMic = AVAudioSession::sharedInstance().inputIsAvailable();
  UIAlertView::initWithTitle("", kIntro, std::shared_ptr<UIAlertViewDelegate>(shared_from_this(), this),
                             hasMic ? "OK" : "CONTINUE")
      ->show();
}

std::shared_ptr<UIButton> BreathController::makeButton(const CGRect& frame, const char* title,
                                                       void (BreathController::*action)()) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  button->titleLabel()->setFont(UIFont::fontWithName("Arial", 27));
  button->setTitleColor(UIColor::blackColor(), UIControlState::Normal);
  button->setBackgroundImage(stretchableImageNamed("but_off_blank.png"), UIControlState::Normal);
  button->setBackgroundImage(stretchableImageNamed("but_on_blank.png"), UIControlState::Highlighted);
  button->setTitle(title, UIControlState::Normal);
  button->addTarget(sharedAs<BreathController>(this), action, UIControlEvents::TouchUpInside);
  return button;
}

void BreathController::showFigure() { bacValue->setText(stringWithFormat("%.2f", static_cast<double>(frequency))); }

void BreathController::setStrip(int index, bool lit) {
  const std::string name = (lit ? "Red" : "white") + std::to_string(index + 1) + ".png";
  colorStrips[index]->setImage(UIImage::imageNamed(name));
}

void BreathController::start() {
  borrowBanner(main, *view(), CGPointMake(0, 367));
  bimage->setImage(nullptr);
  bimage->addSubview(bacText);
  for (const auto& strip : colorStrips) bimage->addSubview(strip);
  bimage->addSubview(bacValue);

  if (hasMic) {
    frequency = 0;
    highScore = 0;
    showFigure();
  }
  view()->addSubview(doneButton);
  startButton->removeFromSuperview();
  tryagain->removeFromSuperview();
  started = true;
  maxy = 0;
  count = 0;
  auto self = sharedAs<BreathController>(this);
  timer = NSTimer::scheduledTimerWithTimeInterval(hasMic ? kMicTick : kTrickTick, true,
                                                  [self](NSTimer&) { self->tact(); });
  if (hasMic) {
    if (myview) myview->callRecord();
  } else {
    auto& accelerometer = UIAccelerometer::sharedAccelerometer();
    accelerometer.setUpdateInterval(kSampleInterval);
    accelerometer.setDelegate(sharedAs<UIAccelerometerDelegate>(this));
  }
}

void BreathController::tact() {
  if (hasMic) {
    meter->_drawView();
    frequency = frequency / 3;
    if (static_cast<double>(frequency) > 0.3) frequency = 0.3f;
    showFigure();
    // The first four compare in double, the last in float, as they always have: a figure equal to
    // the float nearest 0.02 leaves the first strip white.
    const double figure = frequency;
    setStrip(0, figure >= 0.02);
    setStrip(1, figure >= 0.05);
    setStrip(2, figure >= 0.12);
    setStrip(3, figure >= 0.19);
    setStrip(4, frequency >= 0.25f);
    return;
  }
  if (static_cast<double>(maxy) < kTipThreshold) return;
  ++count;
  started = true;
  if (count >= kTrickTicks) {
    if (auto t = timer.lock()) t->invalidate();
    timer.reset();
    done();
  }
  if (count >= 1 && count <= 5) {
    setStrip(count - 1, true);
    frequency = kTrickFigures[count - 1];
  }
  showFigure();
}

void BreathController::endRun() {
  for (int i = 0; i < 5; ++i) setStrip(i, false);
  frequency = 0;
  showFigure();
  UIAccelerometer::sharedAccelerometer().setDelegate(nullptr);
  if (auto t = timer.lock()) t->invalidate();
  timer.reset();
  view()->addSubview(tryagain);
  doneButton->removeFromSuperview();
}

void BreathController::done() {
  endRun();
  auto delegate = std::shared_ptr<UIAlertViewDelegate>(shared_from_this(), this);
  if (hasMic) {
    if (myview) myview->stopRecord();
    started = false;
    UIAlertView::initWithTitle("", kJokes[arc4random() % kJokeCount], delegate, "OK")->show();
    return;
  }
  if (!started) {
    UIAlertView::initWithTitle("", "You must first press Start", delegate, "OK")->show();
    return;
  }
  started = false;
  startLabel->setText(" ");
  const std::string& model = UIDevice::currentDevice().model();
  if (static_cast<double>(maxy) < kTipThreshold) {
    UIAlertView::initWithTitle("", stringWithFormat(kNoTip, model.c_str()), nullptr, "OK")->show();
  } else {
    maxy = 0;
    UIAlertView::initWithTitle("", stringWithFormat(kGotcha, model.c_str()), delegate, "OK")->show();
  }
}

void BreathController::accelerometerDidAccelerate(UIAccelerometer&, const UIAcceleration& acceleration) {
  if (acceleration.y > static_cast<double>(maxy)) maxy = static_cast<float>(acceleration.y);
}

void BreathController::viewWillDisappear(bool) {
  // A test left running ends here, quietly: otherwise its timer, its samples and the recording would
  // go on, and the next screen's Start would stop that recording instead of starting one.
  if (!timer.expired()) {
    endRun();
    if (hasMic && myview) myview->stopRecord();
    started = false;
  }
  applyRunningMaximum(breathScore, oldScore, highScore);
  if (myview) myview->setMyTitle();
}
