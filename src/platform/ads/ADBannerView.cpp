#include "ads/ADBannerView.h"
#include "ads/AdFetch.h"
#include "foundation/ClassRegistry.h"
#include "foundation/NSTimer.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedAs.h"
#include "ui/UIApplication.h"

namespace {
const ClassRegistry<UIView>::Entry registration("ADBannerView", [] {
  return std::make_shared<ADBannerView>(CGRectMake(0, 0, AdCreativeView::kWidth, AdCreativeView::kHeight));
});

enum ErrorCode { kServerUnavailable = 1, kInventoryUnavailable = 2 };
}  // namespace

ADBannerView::ADBannerView(const CGRect& frame) : AdCreativeView(frame) {}

ADBannerView::~ADBannerView() {
  if (refresh_) refresh_->invalidate();
}

void ADBannerView::setDelegate(std::weak_ptr<ADBannerViewDelegate> delegate) {
  delegate_ = std::move(delegate);
  if (started_ || delegate_.expired()) return;
  started_ = true;
  load();
}

void ADBannerView::load() {
  refresh_ = nullptr;
  const std::string host = AdFetch::host("ads.systemHost");
  std::weak_ptr<ADBannerView> weak = sharedAs<ADBannerView>(this);
  if (host.empty()) {
    // Nothing to ask, now or later: one failure, told on the next turn as any other, and no retries.
    RunLoop::main().schedule(0, [weak] {
      if (auto self = weak.lock()) self->failed(kServerUnavailable, "No system ad server is set");
    });
    return;
  }
  AdFetch::get("http://" + host + "/banner?size=320x50", [weak](const AdFetch::Reply& reply) {
    auto self = weak.lock();
    if (!self) return;
    if (!reply.ok()) {
      self->failed(kServerUnavailable, "The ad server failed: " + reply.error);
      self->scheduleLoad(kDefaultRefresh);
      return;
    }
    self->scheduleLoad(reply.number("refresh", kDefaultRefresh));
    if (!reply.ad) {
      self->failed(kInventoryUnavailable, "The ad inventory is empty");
      return;
    }
    self->showCreative(*reply.ad);
    if (auto delegate = self->delegate_.lock()) delegate->bannerViewDidLoadAd(*self);
  });
}

void ADBannerView::scheduleLoad(double seconds) {
  refresh_ = NSTimer::scheduledTimerKeptBy(sharedAs<ADBannerView>(this), seconds, false, &ADBannerView::load);
}

void ADBannerView::failed(int code, const std::string& description) {
  if (auto delegate = delegate_.lock()) delegate->bannerViewDidFailToReceiveAdWithError(*this, {kErrorDomain, code, description});
}

void ADBannerView::adTapped(const AdCreative& creative) {
  auto delegate = delegate_.lock();
  if (delegate && !delegate->bannerViewActionShouldBegin(*this, true)) return;
  AdCreativeView::adTapped(creative);
  if (delegate) delegate->bannerViewActionDidFinish(*this);
}
