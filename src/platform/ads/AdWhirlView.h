// The mediation client: fetches the configuration for the application's key from the mediation
// server (setting "ads.mediationHost": which networks, their order and weights, the refresh interval,
// custom events by name), then fills its own banner view network by network. A cycle starts with a
// network picked by weight; rolling over tries the next one in the configured order. Its own ads show
// in the view; custom events and developer slots are handed to the delegate, which answers by rolling
// over or showing an ad of its own. A refresh timer starts a new cycle at the configured interval.
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "ads/AdCreativeView.h"
#include "graphics/UIColor.h"
#include "ui/UIViewController.h"

class AdWhirlView;
class NSTimer;

class AdWhirlDelegate {
 public:
  virtual ~AdWhirlDelegate() = default;
  virtual std::string adWhirlApplicationKey() = 0;
  virtual std::shared_ptr<UIViewController> viewControllerForPresentingModalView() = 0;
  virtual UIInterfaceOrientation adWhirlCurrentOrientation() = 0;
  virtual UIColor adWhirlAdBackgroundColor() = 0;
  virtual void adWhirlDidReceiveAd(AdWhirlView& view) = 0;
  virtual void adWhirlDidFailToReceiveAd(AdWhirlView& view, bool usingBackup) = 0;
  virtual void adWhirlReceivedRequestForDeveloperToFulfill(AdWhirlView& view) = 0;
  // Runs the delegate's custom event of that name; false when it has none.
  virtual bool adWhirlPerformCustomEvent(const std::string& name) = 0;
};

class AdWhirlView : public AdCreativeView {
 public:
  struct Network {
    enum class Type { Ad, Custom, Generic };
    std::string name;
    Type type = Type::Ad;
    std::string event;  // custom events: the delegate's operation
    double weight = 0;
  };
  struct Config {
    std::vector<Network> networks;  // in roll-over order; only those with a weight above 0
    double refresh = 0;             // seconds between cycles; 0: no automatic refresh
  };

  static constexpr double kDefaultRefresh = 30;
  static constexpr double kConfigRetry = 60;

  // Starts fetching the configuration for the delegate's application key ahead of time.
  static void startPreFetchingConfigDataWithDelegate(const std::weak_ptr<AdWhirlDelegate>& delegate);
  // A new mediation view; it starts its first cycle once the configuration is there.
  static std::shared_ptr<AdWhirlView> requestAdWhirlViewWithDelegate(const std::weak_ptr<AdWhirlDelegate>& delegate);

  explicit AdWhirlView(const CGRect& frame);
  ~AdWhirlView() override;
  const char* className() const override { return "AdWhirlView"; }

  // Tries the next network of this cycle; with none left, tells the delegate that no ad came.
  void rollOver();
  void requestFreshAd();
  void ignoreAutoRefreshTimer() { ignoresRefreshTimer_ = true; }
  void doNotIgnoreAutoRefreshTimer() { ignoresRefreshTimer_ = false; }
  void ignoreNewAdRequests() { ignoresNewAdRequests_ = true; }
  void doNotIgnoreNewAdRequests() { ignoresNewAdRequests_ = false; }
  // While a full-screen view of an ad shows, the refresh timer waits.
  void setShowingModalView(bool showing) { showingModalView_ = showing; }

  // The network this cycle is asking, for view-tree dumps and tests; empty before the first.
  std::string currentNetworkName() const;
  std::string describedText() const override { return currentNetworkName(); }

  // Reads a configuration reply; nothing, with `error` set, when it is not what the format says.
  static std::optional<Config> parseConfig(const nlohmann::json& body, std::string& error);

 protected:
  void adTapped(const AdCreative& creative) override;

 private:
  void configArrived(const std::optional<Config>& config);
  void start(std::size_t index);
  void fetchAd(const Network& network);
  std::size_t pickByWeight() const;
  std::string orientation() const;

  std::weak_ptr<AdWhirlDelegate> delegate_;
  std::optional<Config> config_;
  std::optional<std::size_t> current_;
  std::set<std::size_t> tried_;
  unsigned cycle_ = 0;  // replies of an earlier cycle are dropped
  std::shared_ptr<NSTimer> refreshTimer_;
  std::shared_ptr<NSTimer> retryTimer_;
  bool ignoresRefreshTimer_ = false;
  bool ignoresNewAdRequests_ = false;
  bool showingModalView_ = false;
};
