// The system's banner view: fetches one ad at a time from the system ad server (setting
// "ads.systemHost") once it has a delegate, and a new one at the interval the server names. It tells
// its delegate about each ad and each failure; a tap asks the delegate before the ad's link opens.
// Registered by class name, so code can ask whether the system has it.
#pragma once
#include <memory>
#include "ads/AdCreativeView.h"
#include "foundation/NSError.h"

class ADBannerView;
class NSTimer;

class ADBannerViewDelegate {
 public:
  virtual ~ADBannerViewDelegate() = default;
  virtual void bannerViewDidLoadAd(ADBannerView& banner) = 0;
  virtual void bannerViewDidFailToReceiveAdWithError(ADBannerView& banner, const NSError& error) = 0;
  virtual bool bannerViewActionShouldBegin(ADBannerView& banner, bool willLeaveApplication) = 0;
  virtual void bannerViewActionDidFinish(ADBannerView& banner) = 0;
};

class ADBannerView : public AdCreativeView {
 public:
  static constexpr const char* kErrorDomain = "ADErrorDomain";
  // Seconds until the next ad when the server names no interval, and after a failure.
  static constexpr double kDefaultRefresh = 30;

  explicit ADBannerView(const CGRect& frame);
  ~ADBannerView() override;
  const char* className() const override { return "ADBannerView"; }

  // The first delegate starts the ads; none stops telling anyone.
  void setDelegate(std::weak_ptr<ADBannerViewDelegate> delegate);
  bool isBannerLoaded() const { return creative().has_value(); }

 protected:
  void adTapped(const AdCreative& creative) override;

 private:
  void load();
  void scheduleLoad(double seconds);
  void failed(int code, const std::string& description);

  std::weak_ptr<ADBannerViewDelegate> delegate_;
  std::shared_ptr<NSTimer> refresh_;
  bool started_ = false;
};
