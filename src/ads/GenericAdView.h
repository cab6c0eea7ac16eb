// The application's one 320 x 50 banner. It shows the bundle's house ads, a new one every 27 s, until
// an advertising network delivers an ad, and remembers the last house ad shown across launches. Behind
// the house ads it chooses between the system banner alone and the mediation client (5 s after
// creation, which makes its view at 15 s), answers the mediation client's custom events with search
// ads and rich-media ads, and keeps exactly one source's view in the banner at a time.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "ads/ADBannerView.h"
#include "ads/AdWhirlView.h"
#include "ads/RichMediaAdView.h"
#include "ads/SearchAdViewController.h"
#include "foundation/PropertyList.h"
#include "ui/UIView.h"

class AdParams;
class NSTimer;
class UIButton;
class UIImage;
class UIViewController;

class GenericAdView : public UIView,
                      public ADBannerViewDelegate,
                      public AdWhirlDelegate,
                      public SearchAdDelegate,
                      public RichMediaAdViewDelegate {
 public:
  static std::shared_ptr<GenericAdView> initWithIds(const CGRect& frame, const std::shared_ptr<AdParams>& params,
                                                    const std::shared_ptr<UIViewController>& viewController);
  explicit GenericAdView(const CGRect& frame) : UIView(frame) {}
  const char* className() const override { return "GenericAdView"; }
  // It draws nothing but its background: each ad is a view of its own on it.
  std::optional<std::vector<CGRect>> drawingChanges(CGFloat) override { return std::vector<CGRect>{}; }

  // At application termination: stores the index of the house ad shown last.
  void terminate();
  // A network delivered an ad: house ads end for the rest of the run.
  void ourDidReceiveAd();
  // Advances to the next house ad and shows it.
  void getOrvanex();
  void ourAdAction();
  bool isNetworkAvail();
  std::optional<PropertyList> getSerial() const;
  // Not sent by the application: the mediation view pauses and the system banner leaves, and back.
  void enterBackground();
  void enterForeground();

  // Network set-up, 5 s and 15 s after creation.
  void initAdwhirlOriAd();
  void adTimerAction();
  void setupAdWhirl();
  // The mediation client's custom events.
  void adWhirlGetGoogle();
  void adWhirlGetMobclix();
  void rollover();
  bool timeForGoogle() const;
  PropertyList makeGoogleAttributes(const std::string& keywords, int type, const std::optional<std::string>& url) const;
  static const char* googleAdType(int type);

  // System banner.
  void bannerViewDidLoadAd(ADBannerView& banner) override;
  void bannerViewDidFailToReceiveAdWithError(ADBannerView& banner, const NSError& error) override;
  bool bannerViewActionShouldBegin(ADBannerView& banner, bool willLeaveApplication) override { return true; }
  void bannerViewActionDidFinish(ADBannerView& banner) override {}
  // Mediation (and the search-ad client's question for the presenting screen).
  std::string adWhirlApplicationKey() override { return AdWhirlApplicationKey; }
  std::shared_ptr<UIViewController> viewControllerForPresentingModalView() override { return viewController.lock(); }
  UIInterfaceOrientation adWhirlCurrentOrientation() override;
  UIColor adWhirlAdBackgroundColor() override { return UIColor::colorWithRed(0, 0, 0, 1.0f); }
  void adWhirlDidReceiveAd(AdWhirlView& view) override;
  void adWhirlDidFailToReceiveAd(AdWhirlView& view, bool usingBackup) override {}
  void adWhirlReceivedRequestForDeveloperToFulfill(AdWhirlView& view) override;
  bool adWhirlPerformCustomEvent(const std::string& name) override;
  // Search ads.
  void searchAdDidLoad(SearchAdViewController& controller) override;
  void searchAdDidFailToLoad(SearchAdViewController& controller, const NSError& error) override;
  int searchAdClickActionModel() override { return 1; }
  // Rich media.
  void richMediaAdViewDidFinishLoad(RichMediaAdView& view) override;
  void richMediaAdViewDidFailToLoad(RichMediaAdView& view, const NSError* error) override;

  int adNbr = -1;  // 0-based index of the house ad shown now
  // What the tests look at.
  const std::shared_ptr<AdWhirlView>& mediationView() const { return rollerView; }
  const std::shared_ptr<ADBannerView>& systemBannerView() const { return iAdView; }
  const std::shared_ptr<UIView>& holdingView() const { return holdingPattern; }
  const std::vector<PropertyList>& searchAdAttributes() const { return googleAttributes; }
  bool searchAdsOn() const { return google; }

 private:
  std::shared_ptr<GenericAdView> self();
  void initGoogle();
  // Asks for the next search ad when one is due; false when none is.
  bool requestGoogleAd();
  void initMobclix();
  void googleAdFinish();
  void mobclixAdFinish();
  void parkRollerView();
  void initInternalInfo();
  void loadAdImage();
  void loadOptions();
  void saveOptions();
  static std::string optionsPath();

  std::shared_ptr<UIImage> imageOrvanex;
  std::optional<std::string> urlOrvanex;
  std::shared_ptr<UIButton> adButton;
  int internetConnectionStatus = 0;
  std::shared_ptr<NSTimer> getOrvanexTimer;
  std::optional<PropertyList> internal;
  int MAXADS = 0;
  std::weak_ptr<AdParams> adParams;
  std::weak_ptr<UIViewController> viewController;

  std::string AdWhirlApplicationKey;
  std::shared_ptr<UIView> holdingPattern;
  std::shared_ptr<NSTimer> adTimer;
  std::shared_ptr<AdWhirlView> rollerView;
  std::shared_ptr<RichMediaAdView> mobclixBanner;
  std::shared_ptr<SearchAdViewController> googleView;
  std::vector<PropertyList> googleAttributes;
  long long googleTime = 0;
  int googleIdx = 0;
  int MAXGOOGLEIDX = 0;
  int googleAdInterval = 0;
  bool google = false;
  bool googleInit = false;
  bool iAdOnly = false;
  bool iAdReady = false;
  std::shared_ptr<ADBannerView> iAdView;
};
