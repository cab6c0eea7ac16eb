// The test menu: the root screen. It opens the tests, owns the banner and the ad parameters, lends the
// banner to the test screens and takes it back when it reappears, and once shows the contest picture.
#pragma once
#include <memory>
#include "ui/UIAlertView.h"
#include "ui/UIAlertViewDelegate.h"
#include "ui/UINavigationController.h"
#include "ui/UINavigationControllerDelegate.h"
#include "ui/UIViewController.h"

class AdParams;
class ExhalaViewController;
class GameScene;
class GenericAdView;
class HighScoreView;
class UIButton;
class UIImageView;

class MyView : public UIViewController, public UIAlertViewDelegate, public UINavigationControllerDelegate {
 public:
  static std::shared_ptr<MyView> init();
  const char* className() const override { return "MyView"; }

  void loadView() override;
  void viewDidAppear(bool animated) override;

  void test1();
  void test2();
  void test3();
  void test4();
  void test5();
  void test6();
  void test8();
  void test10();
  void copyrightaction();
  void displayContest();
  void contestAction();

  void alertViewClickedButtonAtIndex(UIAlertView& alert, int buttonIndex) override;
  void navigationControllerDidShowViewController(UINavigationController& navigationController,
                                                 UIViewController& viewController, bool animated) override;

  // What the test screens call back.
  std::shared_ptr<GenericAdView> ad() const { return ad_; }
  void setMyTitle() {}
  // The microphone controller's toggle and its stop (the breath screen's Start and Done).
  void callRecord();
  void stopRecord();
  // The score screens: the local save and the leaderboard (sent by the submission screen), and the
  // submission screen itself, which nothing in the application opens.
  void saveHighScore();
  void viewHighScore();
  void setting();
  void terminate();

 private:
  MyView() = default;
  std::shared_ptr<UIButton> makeTestButton(const CGRect& frame, const char* normal, const char* highlighted,
                                           void (MyView::*action)());
  void openTest();

  std::shared_ptr<UIButton> test1Button, test2Button, test3Button, test4Button, test5Button, test6Button,
      test8Button, test10Button;
  std::shared_ptr<UIButton> infoButton;
  std::shared_ptr<GameScene> scene;  // the beer-pour game, made on its first visit and kept for the run
  std::shared_ptr<ExhalaViewController> view_Controller;  // the microphone holder, made on the first breath visit
  bool isBeerPour = false;
  std::shared_ptr<GenericAdView> ad_;
  std::shared_ptr<AdParams> adParams;
  std::shared_ptr<UIView> mview;
  std::shared_ptr<UIImageView> contestView;
  std::shared_ptr<HighScoreView> highScoreView;  // the last leaderboard laid over the menu
};
