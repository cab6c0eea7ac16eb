// A web view: loads pages over HTTP off the main thread and shows them laid out by the web document;
// answers arrive on the main run loop. Every request, the first page's and each redirect's included,
// goes through the delegate first. It scrolls as a scroll view does; a tap on a link asks the delegate
// and then loads it, hands a mail link to the URL opener or scrolls to an anchor of the page. A load
// replaced by a newer one fails with NSURLErrorCancelled; an HTTP error page is shown as a page. A
// page's pictures come a few at a time, within a count and a pixel budget, and decode off the main thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "ui/UIScrollView.h"
#include "ui/UIWebViewDelegate.h"

class UIImage;
class WebDocument;

class UIWebView : public UIScrollView {
 public:
  struct Link {
    std::string href;
    CGRect frame;  // in the view's (the scrolled page's) coordinates, as the page is scaled now
  };

  explicit UIWebView(const CGRect& frame = {});
  ~UIWebView() override;
  const char* className() const override { return "UIWebView"; }
  void describeProperties(nlohmann::json& node) const override;

  void setDelegate(std::weak_ptr<UIWebViewDelegate> delegate) { delegate_ = std::move(delegate); }
  // Pages wider than the view are scaled down to its width.
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool scales);

  void loadRequest(const NSURLRequest& request);
  // Gives up the load in flight, which then fails with NSURLErrorCancelled.
  void stopLoading();
  bool isLoading() const { return loading_ != nullptr; }
  // The request of the page shown or being loaded.
  const std::optional<NSURLRequest>& request() const { return request_; }
  // The shown page's title ("" without a page).
  std::string title() const;
  std::vector<Link> links() const;

  void setFrame(const CGRect& frame) override;
  void drawRect(Canvas& canvas, const CGRect& rect) override;

 protected:
  void layoutContentIfNeeded() override;
  // Follows the link tapped.
  void didTap(CGPoint down, CGPoint up) override;

 private:
  // One load: its page request (the last redirect's), then the page's pictures.
  struct Load {
    NSURLRequest request;
    std::atomic<bool> stopped{false};
    int redirects = 0;
    bool pageArrived = false;
    int picturesAsked = 0;
    std::deque<std::string> picturesWaiting;  // to fetch
    int picturesFetching = 0;
    std::deque<std::pair<std::string, std::string>> picturesToDecode;  // url, bytes
    bool decoding = false;
    std::int64_t pixelsLeft = 0;
  };

  void start(const NSURLRequest& request, UIWebViewNavigationType navigationType);
  void fetchPage(const std::shared_ptr<Load>& load);
  void redirected(const std::shared_ptr<Load>& load, const std::string& location);
  // An answer, whatever its status: an error page is shown as a page.
  void pageArrived(const std::shared_ptr<Load>& load, const std::string& body, const std::string& contentType);
  void wantPicture(const std::shared_ptr<Load>& load, const std::string& url);
  // Starts what the picture budgets allow now.
  void fetchPictures(const std::shared_ptr<Load>& load);
  void decodePicture(const std::shared_ptr<Load>& load);
  void pictureDecoded(const std::shared_ptr<Load>& load, const std::string& url, std::shared_ptr<UIImage> image);
  void finishIfDone(const std::shared_ptr<Load>& load);
  // The part after '#' of `url` when it names a place in the page shown.
  std::optional<std::string> fragmentOfShownPage(const std::string& url) const;
  void scrollToAnchor(const std::string& name);
  void finish();
  void fail(const NSError& error);
  // The page is laid out again before it is next drawn or asked about.
  void setNeedsLayout();
  void layoutIfNeeded() const;
  CGFloat tileHeight() const;
  std::shared_ptr<UIImage> tile(int index, CGFloat deviceScale) const;

  std::weak_ptr<UIWebViewDelegate> delegate_;
  bool scalesPageToFit_ = false;
  std::optional<NSURLRequest> request_;
  std::shared_ptr<Load> loading_;  // the load in flight
  std::unique_ptr<WebDocument> document_;
  // Laid out when asked about, so that pictures arriving together cost one layout.
  mutable bool needsLayout_ = false;
  mutable CGFloat scale_ = 1;  // page points to view points
  // The page drawn ahead in bands of the view's width, by band index, at tileScale_ pixels per point.
  mutable std::map<int, std::shared_ptr<UIImage>> tiles_;
  mutable CGFloat tileScale_ = 0;
};
