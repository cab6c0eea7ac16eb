#include "app/MyView.h"
#include "app/StretchableImage.h"
#include "ads/AdParams.h"
#include "ads/GenericAdView.h"
#include "app/BackGroundView.h"
#include "app/KvorraAppDelegate.h"
#include "app/OrvanexController.h"
#include "app/ScoreState.h"
#include "breath/BreathController.h"
#include "breath/ExhalaViewController.h"
#include "engine/Director.h"
#include "foundation/AppHome.h"
#include "foundation/Log.h"
#include "foundation/NSDate.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSFileManager.h"
#include "foundation/SharedAs.h"
#include "games/GameScene.h"
#include "games/VerorEZ.h"
#include "scores/HighScoreSetting.h"
#include "scores/HighScoreView.h"
#include "scores/HighScores.h"
#include "graphics/UIImage.h"
#include "sensors/UIAccelerometer.h"
#include "tests/AlphabetController.h"
#include "tests/BACController.h"
#include "tests/BalanceController.h"
#include "tests/HandEyeController.h"
#include "tests/StraightLineController.h"
#include "ui/UIApplication.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"
#include "ui/UIScreen.h"
#include "ui/UITextView.h"

namespace {
// Pushes a new test screen that keeps a plain reference to the menu.
template <class Screen>
void pushScreen(MyView& menu) {
  auto self = std::static_pointer_cast<MyView>(menu.shared_from_this());
  if (auto nav = menu.navigationController()) nav->pushViewController(Screen::initWithMain(self), true);
}

// Pushes a new test screen that is given the menu with setMyView (an owning reference).
template <class Screen>
void pushScreenOwningMenu(MyView& menu) {
  auto screen = Screen::init();
  screen->setMyView(std::static_pointer_cast<MyView>(menu.shared_from_this()));
  if (auto nav = menu.navigationController()) nav->pushViewController(screen, true);
}
}  // namespace

std::shared_ptr<MyView> MyView::init() {
  std::shared_ptr<MyView> self(new MyView());
  self->setTitle("Kvorra :*)?");
  UIApplication::sharedApplication().setStatusBarHidden(false, true);
  self->adParams = AdParams::initp();
  return self;
}

void MyView::loadView() {
  if (mview) {
    setView(mview);
    return;
  }
  mview = std::make_shared<BackGroundView>(UIScreen::mainScreen().applicationFrame());
  mview->setBackgroundColor(UIColor::blackColor());
  setView(mview);

  ad_ = GenericAdView::initWithIds(CGRectMake(0, 0, 320, 50), adParams,
                                   sharedAs<UIViewController>(this));
  mview->addSubview(ad_);

  auto text = std::make_shared<UITextView>(CGRectMake(5, 80, 310, 180));
  text->setTextColor(UIColor::whiteColor());
  text->setFont(UIFont::fontWithName("Arial", 20));
  text->setBackgroundColor(UIColor::clearColor());
  text->setEditable(false);
  text->setText("You may be drunk if you cannot pass the following simple tests:");
  mview->addSubview(text);

  auto footer = std::make_shared<UILabel>(CGRectMake(5, 370, 310, 30));
  footer->setTextColor(UIColor::whiteColor());
  footer->setFont(UIFont::fontWithName("Arial", 16));
  footer->setBackgroundColor(UIColor::clearColor());
  footer->setTextAlignment(UITextAlignment::Center);
  footer->setText("For entertainment purposes only.");
  mview->addSubview(footer);

  test1Button = makeTestButton(CGRectMake(10, 140, 139, 44), "but_on_balancetest.png", "but_off_balancetest.png", &MyView::test1);
  test2Button = makeTestButton(CGRectMake(10, 200, 139, 44), "but_on_alphabettest.png", "but_off_alphabettest.png", &MyView::test2);
  test3Button = makeTestButton(CGRectMake(170, 140, 139, 44), "but_on_straightlinetest.png", "but_off_straightlinetest.png", &MyView::test3);
  test4Button = makeTestButton(CGRectMake(170, 200, 139, 44), "but_on_breathalyzertest.png", "but_off_breathalyzertest.png", &MyView::test4);
  test5Button = makeTestButton(CGRectMake(10, 260, 139, 44), "but_on_baccalculator.png", "but_off_baccalculator.png", &MyView::test5);
  test6Button = makeTestButton(CGRectMake(170, 260, 139, 44), "but_on_handeye.png", "but_off_handeye.png", &MyView::test6);
  test8Button = makeTestButton(CGRectMake(170, 320, 139, 44), "but_on_beerpouringtest.png", "but_off_beerpouringtest.png", &MyView::test8);
  test10Button = makeTestButton(CGRectMake(10, 320, 139, 44), "but_on_verorez.png", "but_off_verorez.png", &MyView::test10);

  infoButton = UIButton::buttonWithType(UIButtonType::InfoLight);
  infoButton->setFrame(CGRectMake(10, 10, 16, 16));
  infoButton->setCenter(CGPointMake(300, 70));
  infoButton->addTarget(sharedAs<MyView>(this), &MyView::copyrightaction, UIControlEvents::TouchUpInside);
  mview->addSubview(infoButton);

  isBeerPour = false;
  if (auto nav = navigationController()) {
    nav->setDelegate(std::static_pointer_cast<UINavigationControllerDelegate>(
        sharedAs<MyView>(this)));
  }
  displayContest();
}

std::shared_ptr<UIButton> MyView::makeTestButton(const CGRect& frame, const char* normal, const char* highlighted,
                                                 void (MyView::*action)()) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(13));
  button->setTitle("", UIControlState::Normal);
  button->addTarget(sharedAs<MyView>(this), action, UIControlEvents::TouchUpInside);
  button->setBackgroundImage(stretchableImageNamed(normal), UIControlState::Normal);
  button->setBackgroundImage(stretchableImageNamed(highlighted), UIControlState::Highlighted);
  mview->addSubview(button);
  return button;
}

void MyView::copyrightaction() {
  if (auto nav = navigationController()) nav->pushViewController(OrvanexController::init(), true);
}

// Every test button first marks that a test has been opened.
void MyView::openTest() { isSubmit = true; }
void MyView::test1() {
  openTest();
  pushScreen<BalanceController>(*this);
}
void MyView::test2() {
  openTest();
  pushScreenOwningMenu<AlphabetController>(*this);
}
void MyView::test3() {
  openTest();
  pushScreen<StraightLineController>(*this);
}
void MyView::test4() {
  openTest();
  if (!view_Controller) {
    view_Controller = ExhalaViewController::init();
    view_Controller->controller()->awakeFromNib();
  }
  auto self = sharedAs<MyView>(this);
  auto screen = BreathController::initWithMain(self);
  screen->setMyview(self);
  if (auto nav = navigationController()) nav->pushViewController(screen, true);
}
void MyView::callRecord() {
  if (view_Controller) view_Controller->controller()->recording();
}
void MyView::stopRecord() {
  if (view_Controller) view_Controller->controller()->stopRecord();
}
void MyView::test5() {
  openTest();
  pushScreen<BACController>(*this);
}
void MyView::test6() {
  openTest();
  pushScreen<HandEyeController>(*this);
  isBeerPour = false;
}
void MyView::test8() {
  openTest();
  // The engine's view under the navigation view shows through.
  auto app = std::static_pointer_cast<KvorraAppDelegate>(UIApplication::sharedApplication().delegate());
  app->navigationController()->view()->setAlpha(0);
  UIAccelerometer::sharedAccelerometer().setDelegate(nullptr);
  auto& director = Director::sharedDirector();
  if (!scene) {
    NSLog("test8 :: scene==nil");
    auto self = sharedAs<MyView>(this);
    scene = GameScene::node();
    scene->setMyView(self);
    director.setDeviceOrientation(DeviceOrientation::LandscapeLeft);
    director.runWithScene(scene);
    isBeerPour = true;
    std::make_shared<UIAlertView>("", GameScene::kRulesMessage, self, "OK")->show();
  } else {
    NSLog("test8 :: scene!=nil");
    director.setDeviceOrientation(DeviceOrientation::LandscapeLeft);
    scene->setVisible(true);
    scene->introduction();
  }
}
void MyView::test10() {
  openTest();
  pushScreenOwningMenu<VerorEZ>(*this);
}

// Only the beer-pour game's first rules dialog has the menu as its delegate.
void MyView::alertViewClickedButtonAtIndex(UIAlertView&, int) {
  if (!isBeerPour) return;
  isSubmit = true;
  scene->startButton()->setAlpha(1);
}

void MyView::navigationControllerDidShowViewController(UINavigationController&, UIViewController&, bool) {}

void MyView::viewDidAppear(bool) {
  // The submission screen's pop ends with the leaderboard already over the menu: like the contest
  // picture, it keeps the banner under it, which would otherwise cover its back button.
  const bool leaderboardShown = highScoreView && highScoreView->view()->superview() == view();
  if (contestView || leaderboardShown || !ad_) return;
  CGRect frame = ad_->frame();
  frame.origin = CGPointMake(0, 0);
  ad_->setFrame(frame);
  view()->addSubview(ad_);
}

void MyView::displayContest() {
  NSDateFormatter formatter;
  formatter.setDateStyle(NSDateFormatterShortStyle);
  formatter.setDateFormat("MM/dd/yyyy");
  const auto endDate = formatter.dateFromString("09/17/2010");
  if (!endDate || NSDate::date() > *endDate) return;

  const std::string marker = AppHome::documentsDirectory() + "/contest1.dat";
  auto& files = NSFileManager::defaultManager();
  if (files.fileExistsAtPath(marker)) return;
  // Written before the picture shows, so that it never shows twice.
  files.createFileAtPath(marker);

  contestView = std::make_shared<UIImageView>(UIImage::imageNamed("contest1.png"));
  contestView->setFrame(CGRectMake(0, 0, 320, 420));
  contestView->setUserInteractionEnabled(true);
  auto ok = UIButton::buttonWithType(UIButtonType::Custom);
  ok->setFrame(CGRectMake(115, 370, 90, 40));
  ok->titleLabel()->setFont(UIFont::fontWithName("Arial", 16));
  ok->setTitleColor(UIColor::whiteColor(), UIControlState::Normal);
  ok->setBackgroundImage(stretchableImageNamed("brightblue.png"), UIControlState::Normal);
  ok->setTitle("OK", UIControlState::Normal);
  ok->addTarget(sharedAs<MyView>(this), &MyView::contestAction, UIControlEvents::TouchUpInside);
  contestView->addSubview(ok);
  view()->addSubview(contestView);
}

void MyView::contestAction() {
  if (!contestView) return;
  contestView->removeFromSuperview();
  contestView = nullptr;
}

void MyView::saveHighScore() {
  const std::optional<std::string>& player = name;
  HighScores::addNewHighScore(HighScoreRecord::initWithScore(player, combinedScore.get()));
}

// The leaderboard is laid over the menu's own view, not pushed.
void MyView::viewHighScore() {
  highScoreView = HighScoreView::init();
  highScoreView->setMy(sharedAs<MyView>(this));
  view()->addSubview(highScoreView->view());
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void MyView::setting() {
  auto screen = HighScoreSetting::init();
  screen->setMy(sharedAs<MyView>(this));
  if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void MyView::terminate() {
  if (ad_) ad_->terminate();
}
