// The search-ad client: loads a keyword-targeted text, image or text-and-image ad for a set of
// attributes from the search-ad server (setting "ads.searchHost") into its 320 x 50 view, and tells
// its delegate whether it loaded. A newer request replaces one still under way.
#pragma once
#include <memory>
#include <string>
#include "ads/SearchAdView.h"
#include "foundation/NSError.h"
#include "foundation/PropertyList.h"
#include "ui/UIViewController.h"

class SearchAdViewController;

class SearchAdDelegate {
 public:
  virtual ~SearchAdDelegate() = default;
  virtual void searchAdDidLoad(SearchAdViewController& controller) = 0;
  virtual void searchAdDidFailToLoad(SearchAdViewController& controller, const NSError& error) = 0;
  virtual std::shared_ptr<UIViewController> viewControllerForPresentingModalView() = 0;
  // What a tap on an ad does: kClickOpensBrowser, or anything else for nothing.
  virtual int searchAdClickActionModel() = 0;
};

class SearchAdViewController : public std::enable_shared_from_this<SearchAdViewController> {
 public:
  static constexpr const char* kErrorDomain = "SearchAdErrorDomain";
  static constexpr int kClickOpensBrowser = 1;
  static constexpr CGSize kAdSize320x50 = {320, 50};

  // Attribute names, sent as the request's query fields.
  static constexpr const char* kClientID = "client";             // string
  static constexpr const char* kAppStoreID = "app_id";            // string
  static constexpr const char* kCompanyName = "company";          // string
  static constexpr const char* kAppName = "app_name";             // string
  static constexpr const char* kContentURL = "url";               // string
  static constexpr const char* kAdType = "ad_type";               // one of the ad types below
  static constexpr const char* kKeywords = "kw";                  // string
  static constexpr const char* kChannelIDs = "channel";           // array of strings
  static constexpr const char* kTestAdRequest = "adtest";         // integer 0 or 1
  static constexpr const char* kAdSafeMediumAllowed = "adsafe";   // boolean
  // Ad types.
  static constexpr const char* kAdTypeText = "text";
  static constexpr const char* kAdTypeImage = "image";
  static constexpr const char* kAdTypeTextImage = "text_image";

  static std::shared_ptr<SearchAdViewController> initWithDelegate(std::weak_ptr<SearchAdDelegate> delegate, CGSize adSize);

  void loadAd(const PropertyList& attributes);
  const std::shared_ptr<SearchAdView>& view() const { return view_; }

  // The request's query for an attribute set: every attribute as field=value, percent-encoded; arrays
  // joined by commas, booleans as 1 or 0.
  static std::string query(const PropertyList& attributes);

 private:
  SearchAdViewController() = default;
  void failed(const std::string& description);

  std::weak_ptr<SearchAdDelegate> delegate_;
  std::shared_ptr<SearchAdView> view_;
  unsigned request_ = 0;  // only the newest request's answer counts
  bool loggedNoHost_ = false;
};
