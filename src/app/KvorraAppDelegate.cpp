#include "app/KvorraAppDelegate.h"
#include "app/MyView.h"
#include "app/ScoreState.h"
#include "engine/Director.h"
#include "foundation/AppHome.h"
#include "foundation/ClassRegistry.h"
#include "foundation/KeptBy.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSTimer.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/Settings.h"
#include "graphics/UIImage.h"
#include "services/PayPerInstallClient.h"
#include "ui/UIImageView.h"
#include "ui/UINavigationController.h"
#include "ui/UIWindow.h"

namespace {
const ClassRegistry<UIApplicationDelegate>::Entry registration(
    "KvorraAppDelegate", [] { return std::make_shared<KvorraAppDelegate>(); });

constexpr const char* kDisclaimer =
    "This Kvorra application is for entertainment purposes only.\n"
    "Passing or failing these tests in no way indicates your legal blood alcohol content or your ability "
    "to operate a motorized vehicle.\n"
    "To be safe, if you drink, don't drive.\n"
    "Now that that's clear, have fun!\n\n"
    "Press START to begin";
}  // namespace

std::string KvorraAppDelegate::markerPath() { return AppHome::documentsDirectory() + "/tapjoyDownloadTracked"; }

void KvorraAppDelegate::applicationDidFinishLaunching(UIApplication&) {
  tapjoyConnect = false;
  straightScore = balanceScore = handScore = stackScore = breathScore = beerpourScore = alphabetScore = 0;
  combinedScore = gameOverCounter = 0;
  isWiFiEnable = true;
  isLocalStored = false;
  isSubmit = false;
  prefs = &NSUserDefaults::standardUserDefaults();

  splash = std::make_shared<UIImageView>(UIImage::imageNamed("Default.png"));
  splash->setFrame(CGRectMake(0, 30, 320, 480));
  window_->addSubview(splash);

  auto menu = MyView::init();
  navigationController_ = std::make_shared<UINavigationController>(menu);

  window_->setUserInteractionEnabled(true);
  window_->setMultipleTouchEnabled(false);
  auto& director = Director::sharedDirector();
  director.attachInView(window_);
  window_->makeKeyAndVisible();
  director.openGLView()->addSubview(navigationController_->view());
  window_->addSubview(splash);
  window_->addSubview(navigationController_->view());

  auto disclaimer = std::make_shared<UIAlertView>("", kDisclaimer, shared_from_this(), "START");
  disclaimer->show();

  auto self = shared_from_this();
  timer = NSTimer::scheduledTimerWithTimeInterval(5.0, false, [self](NSTimer&) { self->tact(); });
  contentView_ = menu;
}

void KvorraAppDelegate::tact() {
  splash->removeFromSuperview();
  payforInstalls();
}

void KvorraAppDelegate::payforInstalls() { tapjoy(); }

void KvorraAppDelegate::tapjoy() {
  if (NSFileManager::defaultManager().fileExistsAtPath(markerPath())) return;
  tapjoyConnect = true;
  auto& center = NSNotificationCenter::defaultCenter();
  const auto self = shared_from_this();
  center.addObserver(this, PayPerInstallClient::kConnectSuccessNotification,
                     keptBy(self, &KvorraAppDelegate::tapjoySuccess));
  center.addObserver(this, PayPerInstallClient::kConnectFailedNotification, keptBy(self, &KvorraAppDelegate::tapjoyFail));
  auto& settings = Settings::shared();
  PayPerInstallClient::shared().requestConnect(settings.string("install.appId"), "2.0",
                                               settings.string("install.password"));
}

void KvorraAppDelegate::tapjoySuccess() { NSFileManager::defaultManager().createFileAtPath(markerPath()); }

void KvorraAppDelegate::applicationWillTerminate(UIApplication&) {
  // The pending 5 s call keeps the delegate alive, as delayed calls do; the run is over, so end it.
  if (timer) timer->invalidate();
  timer = nullptr;
  if (contentView_) contentView_->terminate();
}
