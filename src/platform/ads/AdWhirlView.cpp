#include "ads/AdWhirlView.h"
#include <functional>
#include <map>
#include "ads/AdFetch.h"
#include "foundation/LaunchContext.h"
#include "foundation/Log.h"
#include "foundation/NSTimer.h"
#include "foundation/Random.h"
#include "foundation/SharedAs.h"
#include "net/HttpClient.h"
#include "ui/UIApplication.h"

namespace {
constexpr const char* kHostKey = "ads.mediationHost";

// The launch's configuration per application key: fetched once, shared by every mediation view.
class ConfigStore;
ConfigStore& configStore();

class ConfigStore {
 public:
  using Waiter = std::function<void(const std::optional<AdWhirlView::Config>&)>;

  // Fetches unless a fetch is running or has succeeded; `waiter` (may be empty) hears the outcome.
  void fetch(const std::string& key, Waiter waiter) {
    Entry& entry = entries_[key];
    if (entry.config) {
      if (waiter) waiter(entry.config);
      return;
    }
    if (waiter) entry.waiters.push_back(std::move(waiter));
    if (entry.fetching) return;
    const std::string host = AdFetch::host(kHostKey);
    if (host.empty()) {
      if (!loggedNoHost_) NSLog("AdWhirl: no mediation host is set");
      loggedNoHost_ = true;
      finish(entry, std::nullopt);
      return;
    }
    entry.fetching = true;
    AdFetch::get("http://" + host + "/config?appid=" + HttpClient::escape(key), [key](const AdFetch::Reply& reply) {
      std::string error = reply.error;
      std::optional<AdWhirlView::Config> config;
      if (reply.ok()) config = AdWhirlView::parseConfig(reply.body, error);
      if (!config) NSLog("AdWhirl: cannot fetch the configuration: %s", error.c_str());
      Entry& done = configStore().entries_[key];
      done.fetching = false;
      done.config = config;
      finish(done, config);
    });
  }

 private:
  struct Entry {
    bool fetching = false;
    std::optional<AdWhirlView::Config> config;
    std::vector<Waiter> waiters;
  };
  static void finish(Entry& entry, const std::optional<AdWhirlView::Config>& config) {
    auto waiters = std::move(entry.waiters);
    entry.waiters.clear();
    for (auto& waiter : waiters) waiter(config);
  }

  std::map<std::string, Entry> entries_;
  bool loggedNoHost_ = false;
};

ConfigStore& configStore() { return LaunchContext::current().part<ConfigStore>(); }

std::string applicationKey(const std::weak_ptr<AdWhirlDelegate>& delegate) {
  auto strong = delegate.lock();
  return strong ? strong->adWhirlApplicationKey() : std::string();
}
}  // namespace

void AdWhirlView::startPreFetchingConfigDataWithDelegate(const std::weak_ptr<AdWhirlDelegate>& delegate) {
  configStore().fetch(applicationKey(delegate), nullptr);
}

std::shared_ptr<AdWhirlView> AdWhirlView::requestAdWhirlViewWithDelegate(const std::weak_ptr<AdWhirlDelegate>& delegate) {
  auto view = std::make_shared<AdWhirlView>(CGRectMake(0, 0, kWidth, kHeight));
  view->delegate_ = delegate;
  if (auto strong = delegate.lock()) view->setBackgroundColor(strong->adWhirlAdBackgroundColor());
  std::weak_ptr<AdWhirlView> weak = view;
  configStore().fetch(applicationKey(delegate), [weak](const std::optional<Config>& config) {
    if (auto self = weak.lock()) self->configArrived(config);
  });
  return view;
}

AdWhirlView::AdWhirlView(const CGRect& frame) : AdCreativeView(frame) {}

AdWhirlView::~AdWhirlView() {
  if (refreshTimer_) refreshTimer_->invalidate();
  if (retryTimer_) retryTimer_->invalidate();
}

std::optional<AdWhirlView::Config> AdWhirlView::parseConfig(const nlohmann::json& body, std::string& error) {
  Config config;
  config.refresh = kDefaultRefresh;
  if (auto refresh = body.find("refresh"); refresh != body.end()) {
    if (!refresh->is_number() || refresh->get<double>() < 0) {
      error = "\"refresh\" is not a number of seconds";
      return std::nullopt;
    }
    config.refresh = refresh->get<double>();
  }
  auto networks = body.find("networks");
  if (networks == body.end() || !networks->is_array()) {
    error = "\"networks\" is not a list";
    return std::nullopt;
  }
  static const std::map<std::string, Network::Type> types = {
      {"ad", Network::Type::Ad}, {"custom", Network::Type::Custom}, {"generic", Network::Type::Generic}};
  for (const auto& entry : *networks) {
    const auto name = entry.is_object() ? entry.find("name") : entry.end();
    const auto type = entry.is_object() ? entry.find("type") : entry.end();
    const auto weight = entry.is_object() ? entry.find("weight") : entry.end();
    if (name == entry.end() || !name->is_string() || type == entry.end() || !type->is_string() ||
        !types.count(type->get<std::string>()) || weight == entry.end() || !weight->is_number()) {
      error = "a network lacks a \"name\", a known \"type\" or a \"weight\"";
      return std::nullopt;
    }
    Network network{name->get<std::string>(), types.at(type->get<std::string>()), "", weight->get<double>()};
    if (network.type == Network::Type::Custom) {
      const auto event = entry.find("event");
      if (event == entry.end() || !event->is_string()) {
        error = "the custom network \"" + network.name + "\" names no \"event\"";
        return std::nullopt;
      }
      network.event = event->get<std::string>();
    }
    if (network.weight > 0) config.networks.push_back(std::move(network));
  }
  return config;
}

void AdWhirlView::configArrived(const std::optional<Config>& config) {
  if (!config) {
    // Without a host there is nothing to retry; a failing server is asked again later.
    if (AdFetch::host(kHostKey).empty()) return;
    std::weak_ptr<AdWhirlView> weak = sharedAs<AdWhirlView>(this);
    retryTimer_ = NSTimer::scheduledTimerWithTimeInterval(kConfigRetry, false, [weak](NSTimer&) {
      auto self = weak.lock();
      if (!self) return;
      configStore().fetch(applicationKey(self->delegate_), [weak](const std::optional<Config>& config) {
        if (auto again = weak.lock()) again->configArrived(config);
      });
    });
    return;
  }
  config_ = config;
  if (config_->refresh > 0) {
    std::weak_ptr<AdWhirlView> weak = sharedAs<AdWhirlView>(this);
    refreshTimer_ = NSTimer::scheduledTimerWithTimeInterval(config_->refresh, true, [weak](NSTimer&) {
      auto self = weak.lock();
      if (self && !self->ignoresRefreshTimer_ && !self->showingModalView_) self->requestFreshAd();
    });
  }
  requestFreshAd();
}

void AdWhirlView::requestFreshAd() {
  if (ignoresNewAdRequests_ || !config_ || config_->networks.empty()) return;
  ++cycle_;
  tried_.clear();
  start(pickByWeight());
}

void AdWhirlView::rollOver() {
  if (ignoresNewAdRequests_ || !config_ || !current_) return;
  const std::size_t count = config_->networks.size();
  for (std::size_t step = 1; step < count; ++step) {
    const std::size_t next = (*current_ + step) % count;
    if (!tried_.count(next)) {
      start(next);
      return;
    }
  }
  if (auto delegate = delegate_.lock()) delegate->adWhirlDidFailToReceiveAd(*this, false);
}

void AdWhirlView::start(std::size_t index) {
  current_ = index;
  tried_.insert(index);
  const Network& network = config_->networks[index];
  auto delegate = delegate_.lock();
  switch (network.type) {
    case Network::Type::Ad:
      fetchAd(network);
      break;
    case Network::Type::Custom:
      if (!delegate || !delegate->adWhirlPerformCustomEvent(network.event)) {
        NSLog("AdWhirl: no custom event named \"%s\"", network.event.c_str());
        rollOver();
      }
      break;
    case Network::Type::Generic:
      if (delegate) delegate->adWhirlReceivedRequestForDeveloperToFulfill(*this);
      break;
  }
}

void AdWhirlView::fetchAd(const Network& network) {
  const std::string host = AdFetch::host(kHostKey);
  const std::string url = "http://" + host + "/ad?appid=" + HttpClient::escape(applicationKey(delegate_)) +
                          "&network=" + HttpClient::escape(network.name) + "&orientation=" + orientation();
  std::weak_ptr<AdWhirlView> weak = sharedAs<AdWhirlView>(this);
  AdFetch::get(url, [weak, cycle = cycle_](const AdFetch::Reply& reply) {
    auto self = weak.lock();
    if (!self || cycle != self->cycle_) return;
    auto delegate = self->delegate_.lock();
    if (reply.ok() && reply.ad) {
      self->showCreative(*reply.ad);
      if (delegate) delegate->adWhirlDidReceiveAd(*self);
      return;
    }
    const bool backup = self->tried_.size() < self->config_->networks.size();
    if (delegate) delegate->adWhirlDidFailToReceiveAd(*self, backup);
    if (backup) self->rollOver();
  });
}

std::string AdWhirlView::orientation() const {
  auto delegate = delegate_.lock();
  const auto value = delegate ? delegate->adWhirlCurrentOrientation() : UIInterfaceOrientation::Portrait;
  const bool portrait = value == UIInterfaceOrientation::Portrait || value == UIInterfaceOrientation::PortraitUpsideDown;
  return portrait ? "portrait" : "landscape";
}

std::size_t AdWhirlView::pickByWeight() const {
  double total = 0;
  for (const auto& network : config_->networks) total += network.weight;
  double point = total * (arc4random() % 1000000) / 1000000.0;
  for (std::size_t i = 0; i < config_->networks.size(); ++i) {
    point -= config_->networks[i].weight;
    if (point < 0) return i;
  }
  return config_->networks.size() - 1;
}

std::string AdWhirlView::currentNetworkName() const {
  return config_ && current_ ? config_->networks[*current_].name : std::string();
}

void AdWhirlView::adTapped(const AdCreative& creative) {
  // Ads open only while the application has a screen to come back to.
  auto delegate = delegate_.lock();
  if (delegate && delegate->viewControllerForPresentingModalView()) AdCreativeView::adTapped(creative);
}
