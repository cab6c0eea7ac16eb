#include "ads/GenericAdView.h"
#include <cstdio>
#include <map>
#include "ads/AdParams.h"
#include "foundation/AppHome.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/NSDate.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSTimer.h"
#include "foundation/Settings.h"
#include "foundation/SharedAs.h"
#include "graphics/UIImage.h"
#include "net/Reachability.h"
#include "ui/UIApplication.h"
#include "ui/UIButton.h"
#include "ui/UIViewController.h"

namespace {
constexpr double kHouseAdInterval = 27.0;
constexpr double kNetworkChoiceDelay = 5.0;
constexpr double kMediationViewDelay = 15.0;
constexpr double kRolloverDelay = 0.1;
constexpr CGRect kAdFrame = {{0, 0}, {320, 50}};

// The mediation client's custom events, by the names its server configuration uses.
const std::map<std::string, void (GenericAdView::*)()> kCustomEvents = {
    {"adWhirlGetGoogle", &GenericAdView::adWhirlGetGoogle},
    {"adWhirlGetMobclix", &GenericAdView::adWhirlGetMobclix},
};

// A parameter's text, or the setting's default when it is absent or empty.
std::string textOrDefault(const std::optional<PropertyList>& value, const std::string& settingsKey) {
  if (value && value->string() && !value->string()->empty()) return *value->string();
  return Settings::shared().string(settingsKey);
}

std::optional<std::string> stringEntry(const std::optional<PropertyList>& dict, const std::string& key) {
  const PropertyList* value = dict ? dict->objectForKey(key) : nullptr;
  if (!value || !value->string()) return std::nullopt;
  return *value->string();
}
}  // namespace

std::shared_ptr<GenericAdView> GenericAdView::initWithIds(const CGRect& frame, const std::shared_ptr<AdParams>& params,
                                                          const std::shared_ptr<UIViewController>& controller) {
  auto self = std::make_shared<GenericAdView>(frame);
  self->setBackgroundColor(UIColor::blackColor());
  self->viewController = controller;
  self->adParams = params;
  self->initInternalInfo();
  self->holdingPattern = std::make_shared<UIView>(kAdFrame);
  self->adButton = UIButton::buttonWithType(UIButtonType::Custom);
  self->adButton->setFrame(CGRectMake(10, 0, 300, 50));
  self->adButton->addTarget(self, &GenericAdView::ourAdAction, UIControlEvents::TouchUpInside);
  self->loadOptions();
  self->getOrvanex();
  self->addSubview(self->adButton);
  NSTimer::scheduledTimerWithTimeInterval(kNetworkChoiceDelay, false, [self](NSTimer&) { self->initAdwhirlOriAd(); });
  self->internetConnectionStatus = Reachability::sharedReachability().internetConnectionStatus();
  self->getOrvanexTimer = NSTimer::scheduledTimerKeptBy(self, kHouseAdInterval, true, &GenericAdView::getOrvanex);
  self->adTimer = NSTimer::scheduledTimerKeptBy(self, kMediationViewDelay, false, &GenericAdView::adTimerAction);
  return self;
}

void GenericAdView::initInternalInfo() {
  internal = PropertyList::dictionaryWithContentsOfFile(
      NSBundle::mainBundle().pathForResource("InternalAds", "plist").value_or(""));
  MAXADS = 0;
  if (internal) {
    if (auto count = internal->objectForKey("NbrAds")) MAXADS = count->intValue();
  }
  AdWhirlApplicationKey = stringEntry(internal, "AdWhirlApplicationKey").value_or("");
}

void GenericAdView::getOrvanex() {
  adNbr = adNbr + 1;
  if (adNbr >= MAXADS || adNbr < 0) adNbr = 0;
  loadAdImage();
  const CGSize size = imageOrvanex ? imageOrvanex->size() : CGSize{};
  adButton->setFrame(CGRectMake(size.width == 300 ? 10 : 0, 0, size.width, size.height));
  adButton->setBackgroundImage(imageOrvanex, UIControlState::Normal);
}

void GenericAdView::loadAdImage() {
  const int i = (adNbr < 0 || adNbr >= MAXADS) ? 0 : adNbr;
  imageOrvanex = nullptr;
  urlOrvanex.reset();
  const std::string number = std::to_string(i + 1);
  if (auto base = stringEntry(internal, "Image" + number)) {
    if (auto path = NSBundle::mainBundle().pathForResource(*base, "png")) {
      imageOrvanex = UIImage::imageWithContentsOfFile(*path);
    }
  }
  urlOrvanex = stringEntry(internal, "URL" + number);
}

void GenericAdView::ourAdAction() {
  if (urlOrvanex) UIApplication::sharedApplication().openURL(*urlOrvanex);
}

std::string GenericAdView::optionsPath() { return AppHome::documentsDirectory() + "/oxadopt.dat"; }

void GenericAdView::loadOptions() {
  adNbr = -1;
  const std::string path = optionsPath();
  const auto& files = NSFileManager::defaultManager();
  if (!files.fileExistsAtPath(path)) {
    // A missing file starts the rotation at the first house ad; a folder that cannot be written
    // simply leaves it missing.
    files.createFileAtPath(path, std::string(2, '\0'));
    return;
  }
  const auto bytes = files.contentsAtPath(path);
  if (bytes && !bytes->empty()) adNbr = static_cast<unsigned char>((*bytes)[0]);
  if (adNbr > MAXADS) adNbr = -1;
}

void GenericAdView::saveOptions() {
  // An existing file keeps any bytes after the first two; it is replaced atomically, so a failed
  // write leaves the old one whole.
  const auto& files = NSFileManager::defaultManager();
  auto bytes = files.contentsAtPath(optionsPath());
  if (!bytes) return;
  if (bytes->size() < 2) bytes->resize(2);
  (*bytes)[0] = static_cast<char>(adNbr % 256);
  (*bytes)[1] = 0;
  files.createFileAtPath(optionsPath(), *bytes);
}

void GenericAdView::terminate() { saveOptions(); }

void GenericAdView::ourDidReceiveAd() {
  if (!getOrvanexTimer) return;
  getOrvanexTimer->invalidate();
  getOrvanexTimer = nullptr;
  if (adButton->superview().get() == this) adButton->removeFromSuperview();
}

bool GenericAdView::isNetworkAvail() {
  if (internetConnectionStatus != 0) return true;
  internetConnectionStatus = Reachability::sharedReachability().internetConnectionStatus();
  return internetConnectionStatus != 0;
}

std::optional<PropertyList> GenericAdView::getSerial() const {
  auto params = adParams.lock();
  return params ? params->getSerial() : std::nullopt;
}

std::shared_ptr<GenericAdView> GenericAdView::self() {
  return sharedAs<GenericAdView>(this);
}

void GenericAdView::enterBackground() {
  if (rollerView) {
    rollerView->ignoreAutoRefreshTimer();
    rollerView->ignoreNewAdRequests();
  }
  if (iAdOnly && iAdReady && iAdView && iAdView->superview()) iAdView->removeFromSuperview();
}

void GenericAdView::enterForeground() {
  if (rollerView) {
    rollerView->setShowingModalView(false);
    rollerView->doNotIgnoreNewAdRequests();
    rollerView->doNotIgnoreAutoRefreshTimer();
    rollerView->requestFreshAd();
  }
  if (iAdOnly && iAdReady && iAdView) addSubview(iAdView);
}

void GenericAdView::initAdwhirlOriAd() {
  auto params = adParams.lock();
  const auto only = params ? params->objectForKey("iAdOnly") : std::nullopt;
  iAdOnly = only && only->boolValue();
  if (!ClassRegistry<UIView>::exists("ADBannerView")) iAdOnly = false;
  if (iAdOnly) {
    iAdView = std::static_pointer_cast<ADBannerView>(ClassRegistry<UIView>::make("ADBannerView"));
    iAdView->setFrame(kAdFrame);
    iAdView->setDelegate(self());
    return;
  }
  AdWhirlView::startPreFetchingConfigDataWithDelegate(self());
}

void GenericAdView::adTimerAction() {
  setupAdWhirl();
  adTimer = nullptr;
}

void GenericAdView::setupAdWhirl() {
  if (iAdOnly) return;
  rollerView = AdWhirlView::requestAdWhirlViewWithDelegate(self());
}

void GenericAdView::bannerViewDidLoadAd(ADBannerView& banner) {
  ourDidReceiveAd();
  if (iAdView) addSubview(iAdView);
  iAdReady = true;
}

void GenericAdView::bannerViewDidFailToReceiveAdWithError(ADBannerView& banner, const NSError& error) {
  NSLog("didFailToReceiveAdWithError: %s", error.localizedDescription.c_str());
  if (iAdReady) return;
  iAdOnly = false;
  if (iAdView) {
    iAdView->setDelegate({});
    iAdView = nullptr;
  }
  if (!adTimer && !rollerView) setupAdWhirl();
}

UIInterfaceOrientation GenericAdView::adWhirlCurrentOrientation() {
  auto controller = viewController.lock();
  return controller ? controller->interfaceOrientation() : UIInterfaceOrientation::Portrait;
}

void GenericAdView::adWhirlDidReceiveAd(AdWhirlView& view) {
  ourDidReceiveAd();
  mobclixAdFinish();
  googleAdFinish();
  if (rollerView) addSubview(rollerView);  // out of the holding pattern when parked there
}

void GenericAdView::adWhirlReceivedRequestForDeveloperToFulfill(AdWhirlView& view) {
  if (requestGoogleAd()) return;
  adWhirlGetMobclix();
}

bool GenericAdView::adWhirlPerformCustomEvent(const std::string& name) {
  auto event = kCustomEvents.find(name);
  if (event == kCustomEvents.end()) return false;
  (this->*(event->second))();
  return true;
}

void GenericAdView::adWhirlGetGoogle() {
  if (requestGoogleAd()) return;
  auto banner = self();
  NSTimer::scheduledTimerWithTimeInterval(kRolloverDelay, false, [banner](NSTimer&) { banner->rollover(); });
}

bool GenericAdView::requestGoogleAd() {
  if (!googleInit) initGoogle();
  if (!timeForGoogle()) return false;
  googleView->loadAd(googleAttributes[googleIdx]);
  googleIdx = googleIdx + 1;
  if (googleIdx >= MAXGOOGLEIDX) googleIdx = 0;
  return true;
}

void GenericAdView::adWhirlGetMobclix() {
  if (!mobclixBanner) initMobclix();
  mobclixBanner->getAd();
}

void GenericAdView::rollover() {
  if (rollerView) rollerView->rollOver();
}

bool GenericAdView::timeForGoogle() const {
  if (!google) return false;
  const auto now = static_cast<long long>(NSDate::date().timeIntervalSince1970());
  return now - googleTime >= googleAdInterval;
}

void GenericAdView::initGoogle() {
  googleInit = true;
  auto params = adParams.lock();
  google = false;
  if (!params) return;
  const auto enabled = params->objectForKey("Google");
  if (!enabled || !enabled->boolValue()) return;
  const auto interval = params->objectForKey("GoogleTime");
  googleAdInterval = interval ? interval->intValue() : 0;
  if (googleAdInterval < 30 || googleAdInterval > 600) {
    NSLog("Invalid googleAdInterval");
    return;
  }
  std::optional<std::string> url;
  if (auto content = params->objectForKey("GoogleContentURL"); content && content->string()) url = *content->string();
  if (url && url->size() <= 4) url.reset();
  googleIdx = 0;
  MAXGOOGLEIDX = 3;
  std::vector<PropertyList> sets;
  for (int k = 1; k <= MAXGOOGLEIDX; ++k) {
    const std::string n = std::to_string(k);
    const auto keywords = params->objectForKey("GoogleKeywords" + n);
    if (!keywords || !keywords->string()) {
      NSLog("Missing GoogleKeywords%d", k);
      return;
    }
    const auto type = params->objectForKey("GoogleAdType" + n);
    if (!type) {
      NSLog("Missing GoogleAdType%d", k);
      return;
    }
    sets.push_back(makeGoogleAttributes(*keywords->string(), type->intValue(), url));
  }
  googleAttributes = std::move(sets);
  googleView = SearchAdViewController::initWithDelegate(self(), SearchAdViewController::kAdSize320x50);
  google = true;
}

PropertyList GenericAdView::makeGoogleAttributes(const std::string& keywords, int type,
                                                 const std::optional<std::string>& url) const {
  auto params = adParams.lock();
  auto parameter = [&params](const std::string& key) { return params ? params->objectForKey(key) : std::nullopt; };
  PropertyList set;
  set.setObjectForKey(Settings::shared().string("ads.publisherId"), SearchAdViewController::kClientID);
  set.setObjectForKey(textOrDefault(parameter("GoogleAppID"), "ads.storeId"), SearchAdViewController::kAppStoreID);
  set.setObjectForKey("Orvanex", SearchAdViewController::kCompanyName);
  set.setObjectForKey(textOrDefault(parameter("GoogleAppName"), "ads.appName"), SearchAdViewController::kAppName);
  if (url) set.setObjectForKey(*url, SearchAdViewController::kContentURL);
  set.setObjectForKey(googleAdType(type), SearchAdViewController::kAdType);
  set.setObjectForKey(keywords, SearchAdViewController::kKeywords);
  set.setObjectForKey(PropertyList::Array{textOrDefault(parameter("GoogleChannel"), "ads.channel")},
                      SearchAdViewController::kChannelIDs);
  set.setObjectForKey(0, SearchAdViewController::kTestAdRequest);
  set.setObjectForKey(true, SearchAdViewController::kAdSafeMediumAllowed);
  return set;
}

const char* GenericAdView::googleAdType(int type) {
  if (type == 1) return SearchAdViewController::kAdTypeText;
  if (type == 2) return SearchAdViewController::kAdTypeImage;
  return SearchAdViewController::kAdTypeTextImage;
}

void GenericAdView::searchAdDidLoad(SearchAdViewController& controller) {
  googleTime = static_cast<long long>(NSDate::date().timeIntervalSince1970());
  ourDidReceiveAd();
  parkRollerView();
  mobclixAdFinish();
  const auto& view = googleView->view();
  const CGRect area = bounds();
  view->setCenter(CGPointMake(area.origin.x + area.size.width / 2, area.origin.y + area.size.height - view->bounds().size.height / 2));
  addSubview(view);
}

void GenericAdView::searchAdDidFailToLoad(SearchAdViewController& controller, const NSError& error) { rollover(); }

void GenericAdView::initMobclix() {
  RichMediaAdView::start();
  mobclixBanner = std::make_shared<RichMediaAdView>(kAdFrame);
  mobclixBanner->setDelegate(self());
}

void GenericAdView::richMediaAdViewDidFinishLoad(RichMediaAdView& view) {
  ourDidReceiveAd();
  parkRollerView();
  googleAdFinish();
  addSubview(mobclixBanner);
  mobclixBanner->pauseAdAutoRefresh();
}

void GenericAdView::richMediaAdViewDidFailToLoad(RichMediaAdView& view, const NSError* error) {
  if (error) rollover();
}

void GenericAdView::parkRollerView() {
  if (rollerView && rollerView->superview()) holdingPattern->addSubview(rollerView);
}

void GenericAdView::googleAdFinish() {
  if (googleView && googleView->view()->superview()) googleView->view()->removeFromSuperview();
}

void GenericAdView::mobclixAdFinish() {
  if (mobclixBanner && mobclixBanner->superview()) mobclixBanner->removeFromSuperview();
}
