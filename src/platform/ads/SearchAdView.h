// The view of the search-ad client: one 320 x 50 text or image ad; a tap does what the delegate's
// click action model says.
#pragma once
#include <memory>
#include "ads/AdCreativeView.h"

class SearchAdDelegate;

class SearchAdView : public AdCreativeView {
 public:
  SearchAdView(const CGRect& frame, std::weak_ptr<SearchAdDelegate> delegate)
      : AdCreativeView(frame), delegate_(std::move(delegate)) {}
  const char* className() const override { return "SearchAdView"; }

 protected:
  void adTapped(const AdCreative& creative) override;

 private:
  std::weak_ptr<SearchAdDelegate> delegate_;
};
