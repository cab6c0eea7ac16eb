#include "app/OrvanexController.h"
#include "app/StretchableImage.h"
#include "app/TellAFriend.h"
#include "foundation/ClassRegistry.h"
#include "foundation/NSBundle.h"
#include "foundation/Settings.h"
#include "foundation/SharedAs.h"
#include "foundation/URLOpener.h"
#include "ui/UIAlertView.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UIScreen.h"
#include "ui/UIWebView.h"

namespace {
// Opened by name from the hosts, as the menu's info button would open it.
const ClassRegistry<UIViewController>::Entry registration("OrvanexController", [] { return OrvanexController::init(); });

std::shared_ptr<UILabel> whiteLabel(const CGRect& frame, const std::string& text, float size, UITextAlignment alignment) {
  auto label = std::make_shared<UILabel>(frame);
  label->setTextAlignment(alignment);
  label->setText(text);
  label->setFont(UIFont::systemFontOfSize(size));
  label->setTextColor(UIColor::whiteColor());
  label->setBackgroundColor(UIColor::clearColor());
  return label;
}
}  // namespace

std::string getVersion() {
  const PropertyList* version = NSBundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion");
  if (!version || !version->string()) return "n.n.n";
  return *version->string();
}

std::shared_ptr<OrvanexController> OrvanexController::init() {
  std::shared_ptr<OrvanexController> self(new OrvanexController());
  self->setTitle("Orvanex");
  return self;
}

void OrvanexController::loadView() {
  const CGRect app = UIScreen::mainScreen().applicationFrame();
  auto root = std::make_shared<UIView>(app);
  root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  root->setBackgroundColor(UIColor::blackColor());
  setView(root);

  auto web = std::make_shared<UIWebView>(CGRectMake(app.origin.x, 0, app.size.width, 420));
  web->setBackgroundColor(UIColor::whiteColor());
  web->setScalesPageToFit(true);
  web->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  web->setDelegate(sharedAs<OrvanexController>(this));
  root->addSubview(web);

  root->addSubview(whiteLabel(CGRectMake(230, 395, 80, 20), getVersion(), 14, UITextAlignment::Right));
  root->addSubview(
      whiteLabel(CGRectMake(5, 395, 170, 20), Settings::shared().string("info.copyright"), 15, UITextAlignment::Left));

  auto tell = UIButton::buttonWithType(UIButtonType::Custom);
  tell->setFrame(CGRectMake(175, 385, 90, 30));
  tell->titleLabel()->setFont(UIFont::fontWithName("Arial", 13));
  tell->setTitleColor(UIColor::blackColor(), UIControlState::Normal);
  tell->setBackgroundImage(stretchableImageNamed("brightblue.png"), UIControlState::Normal);
  tell->setTitle("Tell A Friend", UIControlState::Normal);
  tell->addTarget(sharedAs<OrvanexController>(this), &OrvanexController::tellaction, UIControlEvents::TouchUpInside);
  root->addSubview(tell);

  web->loadRequest(NSURLRequest::requestWithURL("http://" + Settings::shared().string("info.webHost") + "/iApps/Default.htm"));
}

void OrvanexController::tellaction() {
  if (auto nav = navigationController()) nav->pushViewController(TellAFriend::init(), true);
}

bool OrvanexController::webViewShouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                          UIWebViewNavigationType navigationType) {
  const std::string storePrefix = "http://" + Settings::shared().string("info.storeHostLabel");
  if (request.URL().rfind(storePrefix, 0) != 0) return true;
  URLOpener::open(request.URL());
  return false;
}

void OrvanexController::webViewDidFailLoadWithError(UIWebView& webView, const NSError& error) {
  if (error.code == NSURLErrorCancelled) return;
  UIAlertView::initWithTitle("", error.localizedDescription, nullptr, "OK")->show();
}
