#include "ads/SearchAdViewController.h"
#include "ads/AdFetch.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "net/HttpClient.h"

namespace {
std::string fieldValue(const PropertyList& value) {
  if (const auto* text = value.string()) return *text;
  if (value.type() == PropertyList::Type::Boolean) return value.boolValue() ? "1" : "0";
  if (const auto* items = value.array()) {
    std::string joined;
    for (const auto& item : *items) joined += (joined.empty() ? "" : ",") + fieldValue(item);
    return joined;
  }
  return std::to_string(value.integerValue());
}

// Whether a delivered ad is of the kind that was asked for.
bool fits(const AdCreative& ad, const std::string& type) {
  if (type == SearchAdViewController::kAdTypeText) return ad.kind == AdCreative::Kind::Text;
  if (type == SearchAdViewController::kAdTypeImage) return ad.kind == AdCreative::Kind::Image;
  return true;
}
}  // namespace

std::shared_ptr<SearchAdViewController> SearchAdViewController::initWithDelegate(std::weak_ptr<SearchAdDelegate> delegate,
                                                                                 CGSize adSize) {
  std::shared_ptr<SearchAdViewController> self(new SearchAdViewController());
  self->delegate_ = delegate;
  self->view_ = std::make_shared<SearchAdView>(CGRectMake(0, 0, adSize.width, adSize.height), std::move(delegate));
  return self;
}

std::string SearchAdViewController::query(const PropertyList& attributes) {
  std::string query;
  if (const auto* fields = attributes.dictionary()) {
    for (const auto& [name, value] : *fields) {
      query += (query.empty() ? "" : "&") + HttpClient::escape(name) + "=" + HttpClient::escape(fieldValue(value));
    }
  }
  return query;
}

void SearchAdViewController::loadAd(const PropertyList& attributes) {
  const unsigned request = ++request_;
  const std::string host = AdFetch::host("ads.searchHost");
  std::weak_ptr<SearchAdViewController> weak = shared_from_this();
  if (host.empty()) {
    if (!loggedNoHost_) NSLog("Search ads: no search-ad host is set");
    loggedNoHost_ = true;
    // Told on the next turn, as a request that failed at once.
    RunLoop::main().schedule(0, [weak] {
      if (auto self = weak.lock()) self->failed("No search-ad server is set");
    });
    return;
  }
  const auto* type = attributes.objectForKey(kAdType);
  const std::string adType = type && type->string() ? *type->string() : kAdTypeTextImage;
  AdFetch::get("http://" + host + "/ads?" + query(attributes), [weak, request, adType](const AdFetch::Reply& reply) {
    auto self = weak.lock();
    if (!self || request != self->request_) return;
    if (!reply.ok()) return self->failed("The search-ad server failed: " + reply.error);
    if (!reply.ad) return self->failed("No search ad to show");
    if (!fits(*reply.ad, adType)) return self->failed("The search ad is not of the type asked for");
    self->view_->showCreative(*reply.ad);
    if (auto delegate = self->delegate_.lock()) delegate->searchAdDidLoad(*self);
  });
}

void SearchAdViewController::failed(const std::string& description) {
  if (auto delegate = delegate_.lock()) delegate->searchAdDidFailToLoad(*this, {kErrorDomain, 1, description});
}
