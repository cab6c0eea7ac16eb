// The breathalyzer screen: the player breathes into the microphone and a "blood alcohol" figure
// with five colour strips follows the loudness every half second; Done answers with a joke. On a
// device without audio input it plays a tilt trick instead. The test never scores.
#pragma once
#include <array>
#include <memory>
#include "sensors/UIAccelerometerDelegate.h"
#include "ui/UIAlertViewDelegate.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UIViewController.h"

class GLLevelMeter;
class MyView;
class NSTimer;

class BreathController : public UIViewController, public UIAccelerometerDelegate, public UIAlertViewDelegate {
 public:
  static std::shared_ptr<BreathController> initWithMain(const std::shared_ptr<MyView>& main);
  const char* className() const override { return "BreathController"; }
  void setMyview(std::shared_ptr<MyView> myview) { this->myview = std::move(myview); }

  void loadView() override;
  void viewWillDisappear(bool animated) override;

  void start();
  void tact();
  void done();
  void accelerometerDidAccelerate(UIAccelerometer& accelerometer, const UIAcceleration& acceleration) override;

 private:
  explicit BreathController(const std::shared_ptr<MyView>& main);
  std::shared_ptr<UIButton> makeButton(const CGRect& frame, const char* title, void (BreathController::*action)());
  void showFigure();
  void setStrip(int index, bool lit);
  // Done's first steps: strips white, figure 0.00, no samples, no timer, Try Again? shown.
  void endRun();

  std::shared_ptr<UIButton> startButton;
  std::shared_ptr<UIButton> doneButton;
  std::shared_ptr<UIButton> tryagain;
  std::shared_ptr<UILabel> startLabel;
  bool started = false;
  float maxy = 0;  // the largest y acceleration since Start, in g
  std::shared_ptr<UIImageView> bimage;
  std::array<std::shared_ptr<UIImageView>, 5> colorStrips;  // index 0 the lowest
  std::weak_ptr<NSTimer> timer;                             // the run loop holds it
  int count = 0;                                            // counted ticks of the tilt trick
  int highScore = 0;                                        // the attempt score: always 0
  std::shared_ptr<MyView> myview;
  std::shared_ptr<UILabel> bacValue;
  std::shared_ptr<UIImageView> bacText;
  std::shared_ptr<GLLevelMeter> meter;  // never shown: it only copies the peak into the figure
  int oldScore = 0;
  bool hasMic = false;
  std::weak_ptr<MyView> main;
  std::shared_ptr<UIView> bview;
};
