#include "ads/RichMediaAdView.h"
#include "ads/AdFetch.h"
#include "foundation/LaunchContext.h"
#include "foundation/Log.h"
#include "foundation/NSTimer.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/SharedAs.h"
#include "net/HttpClient.h"

namespace {
struct Session {
  bool started = false;
  std::string appId;
  bool loggedNoHost = false;
};

Session& session() { return LaunchContext::current().part<Session>(); }
}  // namespace

void RichMediaAdView::start() {
  session().started = true;
  session().appId = Settings::shared().string("ads.richMediaAppId");
}

RichMediaAdView::RichMediaAdView(const CGRect& frame) : AdCreativeView(frame) {}

RichMediaAdView::~RichMediaAdView() {
  if (refresh_) refresh_->invalidate();
}

void RichMediaAdView::pauseAdAutoRefresh() {
  paused_ = true;
  if (refresh_) refresh_->invalidate();
  refresh_ = nullptr;
}

void RichMediaAdView::getAd() {
  const unsigned request = ++request_;
  std::weak_ptr<RichMediaAdView> weak = sharedAs<RichMediaAdView>(this);
  const std::string host = AdFetch::host("ads.richMediaHost");
  if (!session().started || host.empty()) {
    if (session().started && !session().loggedNoHost) NSLog("Rich media: no rich-media host is set");
    if (session().started) session().loggedNoHost = true;
    const std::string why = session().started ? "No rich-media server is set" : "The rich-media client was not started";
    RunLoop::main().schedule(0, [weak, why] {
      const NSError error{kErrorDomain, 1, why};
      if (auto self = weak.lock()) self->failed(&error);
    });
    return;
  }
  const std::string url = "http://" + host + "/getad?app=" + HttpClient::escape(session().appId) + "&size=320x50";
  AdFetch::get(url, [weak, request](const AdFetch::Reply& reply) {
    auto self = weak.lock();
    if (!self || request != self->request_) return;
    if (!reply.ok()) {
      const NSError error{kErrorDomain, 1, "The rich-media server failed: " + reply.error};
      return self->failed(&error);
    }
    if (!reply.ad) return self->failed(nullptr);
    self->showCreative(*reply.ad);
    if (!self->paused_ && reply.body.contains("refresh")) {
      const double seconds = reply.number("refresh", 0);
      if (seconds > 0) {
        self->refresh_ = NSTimer::scheduledTimerWithTimeInterval(seconds, false, [weak](NSTimer&) {
          if (auto again = weak.lock(); again && !again->paused_) again->getAd();
        });
      }
    }
    if (auto delegate = self->delegate_.lock()) delegate->richMediaAdViewDidFinishLoad(*self);
  });
}

void RichMediaAdView::failed(const NSError* error) {
  if (auto delegate = delegate_.lock()) delegate->richMediaAdViewDidFailToLoad(*this, error);
}
