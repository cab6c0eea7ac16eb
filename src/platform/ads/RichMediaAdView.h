// The rich-media client: a 320 x 50 banner that gets one ad at a time from the rich-media server
// (setting "ads.richMediaHost", application identifier "ads.richMediaAppId") and refreshes itself at the
// interval the server names until its automatic refresh is paused. The client is started once per launch.
#pragma once
#include <memory>
#include "ads/AdCreativeView.h"
#include "foundation/NSError.h"

class NSTimer;
class RichMediaAdView;

class RichMediaAdViewDelegate {
 public:
  virtual ~RichMediaAdViewDelegate() = default;
  virtual void richMediaAdViewDidFinishLoad(RichMediaAdView& view) = 0;
  // `error` is null when the server simply had no ad to give.
  virtual void richMediaAdViewDidFailToLoad(RichMediaAdView& view, const NSError* error) = 0;
};

class RichMediaAdView : public AdCreativeView {
 public:
  static constexpr const char* kErrorDomain = "RichMediaErrorDomain";

  // Starts the client for this launch with the application identifier from the settings.
  static void start();

  explicit RichMediaAdView(const CGRect& frame);
  ~RichMediaAdView() override;
  const char* className() const override { return "RichMediaAdView"; }

  void setDelegate(std::weak_ptr<RichMediaAdViewDelegate> delegate) { delegate_ = std::move(delegate); }
  void getAd();
  void pauseAdAutoRefresh();
  void resumeAdAutoRefresh() { paused_ = false; }

 private:
  void failed(const NSError* error);

  std::weak_ptr<RichMediaAdViewDelegate> delegate_;
  std::shared_ptr<NSTimer> refresh_;
  bool paused_ = false;
  unsigned request_ = 0;
};
