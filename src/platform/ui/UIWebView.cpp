/*
 * A load moves through start, fetchPage, redirected for as many hops as there are, and
 * pageArrived, then through fetchPictures, decodePicture and pictureDecoded until finishIfDone
 * finds nothing outstanding. One shared Load object carries the counters and queues of that chain
 * and also identifies it: each callback compares its Load with loading_ and drops its answer when
 * they differ. The callbacks hold the view weakly, so a view may go away in the middle of a load.
 * Drawing is separate and lazy: setNeedsLayout only marks the layout stale and drops the bands,
 * and the next drawing, scrolling or link query lays the page out again.
 */
#include "ui/UIWebView.h"
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include "foundation/BackgroundJob.h"
#include "foundation/RunLoop.h"
#include "foundation/URLOpener.h"
#include "graphics/ImageBitmap.h"
#include "graphics/OffscreenCanvas.h"
#include "graphics/UIImage.h"
#include "net/HttpClient.h"
#include "net/Reachability.h"
#include "ui/PageBudget.h"
#include "ui/PageCharset.h"
#include "ui/WebDocument.h"

namespace {
// The least height of the bands the page is drawn ahead in, in view points; a band is as tall as the
// view, so that an unscrolled page costs one.
constexpr CGFloat kLeastTileHeight = 64;
// Browsers follow about as many redirects.
constexpr int kMaxRedirects = 20;
// A page's pictures: how many it may fetch, how many at once, and their pixels together (64 MB).
constexpr int kMaxPictures = 200;
constexpr int kMaxPicturesAtOnce = 6;
constexpr std::int64_t kPagePixelBudget = 16'000'000;

std::string lower(std::string text) {
  // std::tolower is undefined for negative values, which a plain char may hold for bytes above
  // 127, hence the cast to unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The loopback host answers without a network connection.
bool isLoopback(const std::string& url) {
  const auto begin = url.find("://") + 3;
  std::string host = lower(url.substr(begin, url.find_first_of(":/?#", begin) - begin));
  if (const auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  // The bracketed IPv6 form is looked for in the whole address, because the cut at the first colon
  // above leaves only "[" of it.
  return host == "localhost" || host.rfind("127.", 0) == 0 || lower(url).find("://[::1]") != std::string::npos;
}

// fetchPage deals with None and Redirected before it calls this, so the default covers just the
// remaining transport failures.
NSError errorOf(HttpClient::Failure failure) {
  switch (failure) {
    case HttpClient::Failure::CannotConnect: return NSError::URLError(NSURLErrorCannotConnectToHost);
    case HttpClient::Failure::HostNotFound: return NSError::URLError(NSURLErrorCannotFindHost);
    case HttpClient::Failure::TimedOut: return NSError::URLError(NSURLErrorTimedOut);
    case HttpClient::Failure::Stopped: return NSError::URLError(NSURLErrorCancelled);
    case HttpClient::Failure::TooLarge: return NSError::URLError(NSURLErrorDataLengthExceedsMaximum);
    default: return NSError::URLError(NSURLErrorNetworkConnectionLost);
  }
}
}  // namespace

UIWebView::UIWebView(const CGRect& frame) : UIScrollView(frame) {}

UIWebView::~UIWebView() {
  // Transfers and decoding jobs share ownership of the Load, so the flag stays readable after the
  // view is gone and tells them to give up. The delegate hears nothing of a load that ends this
  // way.
  if (loading_) loading_->stopped = true;
}

void UIWebView::setScalesPageToFit(bool scales) {
  scalesPageToFit_ = scales;
  setNeedsLayout();
}

void UIWebView::setFrame(const CGRect& frame) {
  const CGSize oldSize = bounds().size;
  UIScrollView::setFrame(frame);
  // A move without a change of size keeps the layout and the drawn bands, which depend on the size
  // alone.
  if (bounds().size.width != oldSize.width || bounds().size.height != oldSize.height) setNeedsLayout();
}

void UIWebView::loadRequest(const NSURLRequest& request) { start(request, UIWebViewNavigationType::Other); }

void UIWebView::stopLoading() {
  if (!loading_) return;
  loading_->stopped = true;
  // loading_ is cleared before the delegate is told, so that isLoading() is already false in its
  // callback and late answers of this load no longer match.
  loading_.reset();
  fail(NSError::URLError(NSURLErrorCancelled));
}

std::string UIWebView::title() const { return document_ ? document_->title() : ""; }

// The order of the checks matters: a request the delegate refuses, a mail link and a jump within
// the shown page all return before stopLoading, so none of them disturbs a load in flight.
void UIWebView::start(const NSURLRequest& request, UIWebViewNavigationType navigationType) {
  auto delegate = delegate_.lock();
  if (delegate && !delegate->webViewShouldStartLoadWithRequest(*this, request, navigationType)) return;
  if (lower(request.URL()).rfind("mailto:", 0) == 0) {
    URLOpener::open(request.URL());
    return;
  }
  if (const auto fragment = fragmentOfShownPage(request.URL())) {
    request_ = request;
    scrollToAnchor(*fragment);
    return;
  }
  // The old load is cancelled before request_ changes, so a delegate told of the cancellation
  // still sees the old request in request().
  stopLoading();
  request_ = request;
  loading_ = std::make_shared<Load>();
  loading_->request = request;
  loading_->pixelsLeft = kPagePixelBudget;
  if (delegate) delegate->webViewDidStartLoad(*this);
  auto load = loading_;
  std::optional<NSURLErrorCode> refused;
  if (!URLOpener::isWebLink(request.URL())) {
    refused = NSURLErrorUnsupportedURL;
  } else if (!isLoopback(request.URL()) &&
             Reachability::sharedReachability().internetConnectionStatus() == Reachability::kNotReachable) {
    refused = NSURLErrorNotConnectedToInternet;
  }
  if (!refused) {
    fetchPage(load);
    return;
  }
  // Told on the main loop, as an answer from the network would be.
  std::weak_ptr<UIView> weak = weak_from_this();
  // By the time this runs the load may have been stopped or replaced, and its failure already
  // reported; the comparison with loading_ keeps it from being reported twice.
  RunLoop::main().post([weak, load, code = *refused] {
    auto self = std::static_pointer_cast<UIWebView>(weak.lock());
    if (!self || self->loading_ != load) return;
    self->loading_.reset();
    self->fail(NSError::URLError(code));
  });
}

void UIWebView::fetchPage(const std::shared_ptr<Load>& load) {
  HttpClient::Request request;
  request.url = load->request.URL();
  request.timeout = load->request.timeoutInterval();
  // The Load is captured by value, which keeps it alive for as long as the transfer may ask;
  // stopped is atomic because it can be read off the main thread.
  request.shouldStop = [load] { return load->stopped.load(); };
  request.maxBodyBytes = PageBudget::kMaxBytes;
  // Each redirect goes through the delegate, as a new request.
  request.followRedirects = false;
  std::weak_ptr<UIView> weak = weak_from_this();
  HttpClient::sendAsync(std::move(request), [weak, load](const HttpClient::Result& result) {
    auto self = std::static_pointer_cast<UIWebView>(weak.lock());
    if (!self || self->loading_ != load) return;
    if (result.failure == HttpClient::Failure::Redirected) {
      self->redirected(load, result.location);
    } else if (result.failure != HttpClient::Failure::None) {
      self->loading_.reset();
      self->fail(errorOf(result.failure));
    } else {
      self->pageArrived(load, result.body, result.contentType);
    }
  });
}

void UIWebView::redirected(const std::shared_ptr<Load>& load, const std::string& location) {
  std::optional<NSURLErrorCode> refused;
  // Counted before the comparison: the 20th redirect is still followed and the 21st fails the
  // load.
  if (++load->redirects > kMaxRedirects) {
    refused = NSURLErrorHTTPTooManyRedirects;
  } else if (!URLOpener::isWebLink(location)) {
    refused = NSURLErrorUnsupportedURL;
  }
  // The new request takes over the timeout of the one before it, so a page's chosen timeout holds
  // for every hop.
  const auto request = NSURLRequest::requestWithURL(location, load->request.timeoutInterval());
  auto delegate = delegate_.lock();
  // A redirect the delegate refuses ends the load as a newer load would.
  if (!refused && delegate && !delegate->webViewShouldStartLoadWithRequest(*this, request, UIWebViewNavigationType::Other)) {
    refused = NSURLErrorCancelled;
  }
  if (refused) {
    loading_.reset();
    fail(NSError::URLError(*refused));
    return;
  }
  // The page's address and the base of its links are the last one's.
  load->request = request;
  request_ = request;
  fetchPage(load);
}

void UIWebView::pageArrived(const std::shared_ptr<Load>& load, const std::string& body, const std::string& contentType) {
  // The pictures are asked for while the page is read.
  auto page = WebDocument::read(PageCharset::toUTF8(body, contentType), load->request.URL(),
                                [this, load](const std::string& url) { wantPicture(load, url); });
  // When the page can't be read, document_ is left alone and the page shown before stays on
  // screen.
  if (!page) {
    load->stopped = true;
    loading_.reset();
    fail(NSError::URLError(NSURLErrorCannotParseResponse));
    return;
  }
  setContentOffset(CGPoint{});
  document_ = std::move(page);
  setNeedsLayout();
  // finishIfDone does nothing until this is set. The pictures queued during reading start only
  // now, with document_ in place to receive them; a page without pictures finishes at once in the
  // call below.
  load->pageArrived = true;
  fetchPictures(load);
  finishIfDone(load);
}

// Only queues the address. Links that are not web links are dropped without using up the count.
void UIWebView::wantPicture(const std::shared_ptr<Load>& load, const std::string& url) {
  // Pictures past the count stay missing, as pictures that could not be had.
  if (!URLOpener::isWebLink(url) || load->picturesAsked >= kMaxPictures) return;
  ++load->picturesAsked;
  load->picturesWaiting.push_back(url);
}

void UIWebView::fetchPictures(const std::shared_ptr<Load>& load) {
  // With 8 pictures waiting, 6 start and 2 stay queued; each answer frees a place and calls back
  // here to fill it.
  while (load->picturesFetching < kMaxPicturesAtOnce && !load->picturesWaiting.empty()) {
    const std::string url = load->picturesWaiting.front();
    load->picturesWaiting.pop_front();
    ++load->picturesFetching;
    HttpClient::Request request;
    request.url = url;
    request.timeout = load->request.timeoutInterval();
    request.shouldStop = [load] { return load->stopped.load(); };
    // A picture the decoder would refuse is not fetched whole.
    request.maxBodyBytes = ImageBitmap::kMaxEncodedBytes;
    std::weak_ptr<UIView> weak = weak_from_this();
    HttpClient::sendAsync(std::move(request), [weak, load, url](const HttpClient::Result& result) {
      auto self = std::static_pointer_cast<UIWebView>(weak.lock());
      if (!self || self->loading_ != load) return;
      --load->picturesFetching;
      // A picture that failed or came empty is simply left out; it does not fail the page. The
      // bytes are queued before finishIfDone runs, or the load could end with a picture still to
      // decode.
      if (result.ok && !result.body.empty()) load->picturesToDecode.emplace_back(url, result.body);
      self->decodePicture(load);
      self->fetchPictures(load);
      self->finishIfDone(load);
    });
  }
}

void UIWebView::decodePicture(const std::shared_ptr<Load>& load) {
  if (load->decoding || load->picturesToDecode.empty()) return;
  // One at a time, so that each is refused before its pixels are allocated once the page's budget is spent.
  load->decoding = true;
  auto [url, bytes] = std::move(load->picturesToDecode.front());
  load->picturesToDecode.pop_front();
  std::weak_ptr<UIView> weak = weak_from_this();
  // The decoder's own limit applies until less than that is left of the page's budget, and from
  // then on the remainder does.
  const std::int64_t maxPixels = std::min(load->pixelsLeft, ImageBitmap::kMaxPixels);
  BackgroundJob::run<std::shared_ptr<ImageBitmap>>(
      [load, bytes = std::move(bytes), maxPixels](BackgroundWork& work) -> std::shared_ptr<ImageBitmap> {
        // A job may wait before it runs, so an abandoned load is noticed here before any decoding
        // work is done.
        if (load->stopped || work.cancelled()) return nullptr;
        return ImageBitmap::fromData(bytes, maxPixels);
      },
      [weak, load, url = std::move(url)](const std::shared_ptr<ImageBitmap>& bitmap) {
        auto self = std::static_pointer_cast<UIWebView>(weak.lock());
        if (!self || self->loading_ != load) return;
        self->pictureDecoded(load, url, bitmap ? UIImage::imageWithBitmap(bitmap, "") : nullptr);
      },
      [](const std::string&) { return std::shared_ptr<ImageBitmap>(); });
}

void UIWebView::pictureDecoded(const std::shared_ptr<Load>& load, const std::string& url, std::shared_ptr<UIImage> image) {
  load->decoding = false;
  // A picture of 2000 by 1500 takes 3,000,000 of the 16,000,000 pixels and leaves 13,000,000 for
  // those after it. One that was not decoded costs nothing.
  if (image) load->pixelsLeft -= static_cast<std::int64_t>(image->bitmap()->width()) * image->bitmap()->height();
  if (document_) {
    document_->setImage(url, std::move(image));
    setNeedsLayout();
  }
  // The next decoding starts before the check for the end, so decoding is true again if another
  // picture was queued and the load stays open.
  decodePicture(load);
  finishIfDone(load);
}

void UIWebView::finishIfDone(const std::shared_ptr<Load>& load) {
  if (load->pageArrived && load->picturesWaiting.empty() && load->picturesFetching == 0 &&
      load->picturesToDecode.empty() && !load->decoding) {
    finish();
  }
}

std::optional<std::string> UIWebView::fragmentOfShownPage(const std::string& url) const {
  const auto hash = url.find('#');
  // During a load the document may not belong to request_ yet, so a link with a fragment is then
  // loaded as an ordinary page.
  if (!document_ || loading_ || !request_ || hash == std::string::npos) return std::nullopt;
  const std::string& shown = request_->URL();
  if (shown.substr(0, shown.find('#')) != url.substr(0, hash)) return std::nullopt;
  return url.substr(hash + 1);
}

void UIWebView::scrollToAnchor(const std::string& name) {
  auto top = document_->anchorTop(name);
  // As in browsers, "#" and "#top" without an element of that name are the top of the page.
  if (!top && (name.empty() || lower(name) == "top")) top = 0;
  if (!top) return;
  // Anchors are measured in page points and the offset in view points: an anchor at 600 on a page
  // scaled by 0.5 scrolls to 300. An unknown name leaves the offset as it is.
  setContentOffset(CGPointMake(0, *top * scale_));
}

void UIWebView::finish() {
  // Cleared first, so that the delegate finds isLoading() false and may begin another load from
  // its callback.
  loading_.reset();
  if (auto delegate = delegate_.lock()) delegate->webViewDidFinishLoad(*this);
}

void UIWebView::fail(const NSError& error) {
  if (auto delegate = delegate_.lock()) delegate->webViewDidFailLoadWithError(*this, error);
}

void UIWebView::setNeedsLayout() {
  needsLayout_ = true;
  // The bands are pictures of the old layout and scale, so they must go whenever either may
  // change.
  tiles_.clear();
}

void UIWebView::layoutIfNeeded() const {
  if (!needsLayout_ || !document_) return;
  const CGFloat width = bounds().size.width;
  // Without a width needsLayout_ stays set, so the layout happens once the view has one.
  if (width <= 0) return;
  needsLayout_ = false;
  document_->layout(width);
  const CGFloat pageWidth = document_->size().width;
  // A page 640 wide in a view 320 wide gets 0.5; a page narrower than the view is never enlarged.
  scale_ = scalesPageToFit_ && pageWidth > width ? width / pageWidth : 1;
}

void UIWebView::layoutContentIfNeeded() {
  layoutIfNeeded();
  // Nothing laid out (no page, or no width yet) has nothing to scroll.
  const CGFloat height = document_ && !needsLayout_ ? document_->size().height * scale_ : 0;
  setContentSize(CGSizeMake(bounds().size.width, height));
}

// The minimum also keeps drawRect from dividing by zero when the view has no height.
CGFloat UIWebView::tileHeight() const { return std::max(kLeastTileHeight, std::ceil(bounds().size.height)); }

std::shared_ptr<UIImage> UIWebView::tile(int index, CGFloat deviceScale) const {
  if (deviceScale != tileScale_) {
    // Bands are cached by index alone, so those drawn at another pixel density have to be dropped
    // before the lookup.
    tiles_.clear();
    tileScale_ = deviceScale;
  }
  if (auto it = tiles_.find(index); it != tiles_.end()) return it->second;
  const CGFloat width = bounds().size.width, height = tileHeight(), top = index * height;
  OffscreenCanvas band(CGSizeMake(width, height), deviceScale);
  band.canvas().translate(0, -top);
  band.canvas().concat(CGAffineTransformMakeScale(scale_, scale_));
  // The document draws in page points, so the band is divided by the scale. With bands 400 high
  // and a scale of 0.5, band 2 starts at 800 in the view and covers the page from 1600 to 2400.
  document_->draw(band.canvas(), CGRectMake(0, top / scale_, width / scale_, height / scale_));
  auto image = band.image();
  tiles_[index] = image;
  return image;
}

void UIWebView::drawRect(Canvas& canvas, const CGRect& rect) {
  if (!document_) return;
  layoutIfNeeded();
  const CGRect b = bounds();
  const CGFloat height = tileHeight();
  // With bands 400 high and the view showing 500 to 900, first is 1 and last is 2. The floor
  // matters above the page's top: -50 gives band -1, where the cast alone would give 0.
  const int first = static_cast<int>(std::floor(b.minY() / height));
  // A band that only touches the bottom edge is not needed.
  const int last = static_cast<int>(std::ceil(b.maxY() / height)) - 1;
  // Bands far from the view are let go; the neighbours stay for a drag back.
  std::erase_if(tiles_, [&](const auto& entry) { return entry.first < first - 2 || entry.first > last + 2; });
  const CGFloat scale = canvas.deviceScale();
  canvas.save();
  canvas.clipToRect(b);
  for (int i = first; i <= last; ++i) {
    canvas.drawImage(*tile(i, scale), CGRectMake(0, i * height, b.size.width, height));
  }
  canvas.restore();
}

std::vector<UIWebView::Link> UIWebView::links() const {
  std::vector<Link> links;
  if (!document_) return links;
  // The frames and scale_ are valid only after layout, so asking for the links may lay the page
  // out.
  layoutIfNeeded();
  for (const auto& link : document_->links()) {
    const CGRect f = link.frame;
    links.push_back({link.href, CGRectMake(f.origin.x * scale_, f.origin.y * scale_, f.size.width * scale_,
                                           f.size.height * scale_)});
  }
  return links;
}

void UIWebView::describeProperties(nlohmann::json& node) const {
  node["url"] = request_ ? request_->URL() : "";
  node["title"] = title();
  node["loading"] = isLoading();
  auto list = nlohmann::json::array();
  for (const auto& link : links()) {
    // Only the origin is converted to the window; the size is reported in view points as it is.
    const CGPoint origin = convertPointToWindow(link.frame.origin);
    nlohmann::json entry = nlohmann::json::object();
    entry["href"] = link.href;
    entry["frame"] = {origin.x, origin.y, link.frame.size.width, link.frame.size.height};
    list.push_back(std::move(entry));
  }
  node["links"] = std::move(list);
}

void UIWebView::didTap(CGPoint down, CGPoint up) {
  // The loop walks a copy of the links, so start may change the page's state while href is in use.
  // The point where the finger lifted decides, and the first link containing it wins where frames
  // overlap.
  for (const auto& link : links()) {
    if (link.frame.contains(up)) return start(NSURLRequest::requestWithURL(link.href), UIWebViewNavigationType::LinkClicked);
  }
}
