#include "ui/UIWebView.h"
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include "foundation/RunLoop.h"
#include "graphics/ImageBitmap.h"
#include "graphics/OffscreenCanvas.h"
#include "graphics/UIImage.h"
#include "net/HttpClient.h"
#include "net/Reachability.h"
#include "ui/WebDocument.h"

namespace {
// The least height of the bands the page is drawn ahead in, in view points; a band is as tall as the
// view, so that an unscrolled page costs one.
constexpr CGFloat kLeastTileHeight = 64;
// A longer page fails to load: the reader's time and memory grow with the page.
constexpr std::size_t kMaxPageBytes = 2 << 20;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool isWebURL(const std::string& url) {
  const std::string start = lower(url.substr(0, 8));
  return start.rfind("http://", 0) == 0 || start.rfind("https://", 0) == 0;
}

// The loopback host answers without a network connection.
bool isLoopback(const std::string& url) {
  const auto begin = url.find("://") + 3;
  std::string host = lower(url.substr(begin, url.find_first_of(":/?#", begin) - begin));
  if (const auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  return host == "localhost" || host.rfind("127.", 0) == 0 || lower(url).find("://[::1]") != std::string::npos;
}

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
  if (loading_) loading_->stopped = true;
}

void UIWebView::setScalesPageToFit(bool scales) {
  scalesPageToFit_ = scales;
  setNeedsLayout();
}

void UIWebView::setFrame(const CGRect& frame) {
  const CGSize oldSize = bounds().size;
  UIScrollView::setFrame(frame);
  if (bounds().size.width != oldSize.width || bounds().size.height != oldSize.height) setNeedsLayout();
}

void UIWebView::loadRequest(const NSURLRequest& request) { start(request, UIWebViewNavigationType::Other); }

void UIWebView::stopLoading() {
  if (!loading_) return;
  loading_->stopped = true;
  loading_.reset();
  fail(NSError::URLError(NSURLErrorCancelled));
}

std::string UIWebView::title() const { return document_ ? document_->title() : ""; }

void UIWebView::start(const NSURLRequest& request, UIWebViewNavigationType navigationType) {
  auto delegate = delegate_.lock();
  if (delegate && !delegate->webViewShouldStartLoadWithRequest(*this, request, navigationType)) return;
  stopLoading();
  request_ = request;
  loading_ = std::make_shared<Load>();
  loading_->request = request;
  if (delegate) delegate->webViewDidStartLoad(*this);
  auto load = loading_;
  std::optional<NSURLErrorCode> refused;
  if (!isWebURL(request.URL())) {
    refused = NSURLErrorUnsupportedURL;
  } else if (!isLoopback(request.URL()) &&
             Reachability::sharedReachability().internetConnectionStatus() == Reachability::kNotReachable) {
    refused = NSURLErrorNotConnectedToInternet;
  }
  if (!refused) {
    fetch(load, request.URL(), false);
    return;
  }
  // Told on the main loop, as an answer from the network would be.
  std::weak_ptr<UIView> weak = weak_from_this();
  RunLoop::main().post([weak, load, code = *refused] {
    auto self = std::static_pointer_cast<UIWebView>(weak.lock());
    if (!self || self->loading_ != load) return;
    self->loading_.reset();
    self->fail(NSError::URLError(code));
  });
}

void UIWebView::fetch(const std::shared_ptr<Load>& load, const std::string& url, bool picture) {
  HttpClient::Request request;
  request.url = url;
  request.timeout = load->request.timeoutInterval();
  request.shouldStop = [load] { return load->stopped.load(); };
  // A picture the decoder would refuse is not fetched whole.
  request.maxBodyBytes = picture ? ImageBitmap::kMaxEncodedBytes : kMaxPageBytes;
  std::weak_ptr<UIView> weak = weak_from_this();
  HttpClient::sendAsync(std::move(request), [weak, load, url, picture](const HttpClient::Result& result) {
    auto self = std::static_pointer_cast<UIWebView>(weak.lock());
    if (!self || self->loading_ != load) return;
    if (picture) {
      self->pictureArrived(load, url, result.ok ? result.body : std::string());
    } else if (result.failure != HttpClient::Failure::None) {
      self->loading_.reset();
      self->fail(errorOf(result.failure));
    } else {
      self->pageArrived(load, result.body);
    }
  });
}

void UIWebView::pageArrived(const std::shared_ptr<Load>& load, const std::string& body) {
  // The pictures are asked for while the page is read.
  auto page = WebDocument::read(body, load->request.URL(), [this, load](const std::string& url) {
    if (!isWebURL(url)) return;
    ++load->picturesPending;
    fetch(load, url, true);
  });
  if (!page) {
    load->stopped = true;
    loading_.reset();
    fail(NSError::URLError(NSURLErrorCannotParseResponse));
    return;
  }
  setContentOffset(CGPoint{});
  document_ = std::move(page);
  setNeedsLayout();
  load->pageArrived = true;
  if (load->picturesPending == 0) finish();
}

void UIWebView::pictureArrived(const std::shared_ptr<Load>& load, const std::string& url, const std::string& bytes) {
  --load->picturesPending;
  if (document_) {
    document_->setImage(url, bytes.empty() ? nullptr : UIImage::imageWithData(bytes));
    setNeedsLayout();
  }
  if (load->pageArrived && load->picturesPending == 0) finish();
}

void UIWebView::finish() {
  loading_.reset();
  if (auto delegate = delegate_.lock()) delegate->webViewDidFinishLoad(*this);
}

void UIWebView::fail(const NSError& error) {
  if (auto delegate = delegate_.lock()) delegate->webViewDidFailLoadWithError(*this, error);
}

void UIWebView::setNeedsLayout() {
  needsLayout_ = true;
  tiles_.clear();
}

void UIWebView::layoutIfNeeded() const {
  if (!needsLayout_ || !document_) return;
  const CGFloat width = bounds().size.width;
  if (width <= 0) return;
  needsLayout_ = false;
  document_->layout(width);
  const CGFloat pageWidth = document_->size().width;
  scale_ = scalesPageToFit_ && pageWidth > width ? width / pageWidth : 1;
}

void UIWebView::layoutContentIfNeeded() {
  layoutIfNeeded();
  // Nothing laid out (no page, or no width yet) has nothing to scroll.
  const CGFloat height = document_ && !needsLayout_ ? document_->size().height * scale_ : 0;
  setContentSize(CGSizeMake(bounds().size.width, height));
}

CGFloat UIWebView::tileHeight() const { return std::max(kLeastTileHeight, std::ceil(bounds().size.height)); }

std::shared_ptr<UIImage> UIWebView::tile(int index, CGFloat deviceScale) const {
  if (deviceScale != tileScale_) {
    tiles_.clear();
    tileScale_ = deviceScale;
  }
  if (auto it = tiles_.find(index); it != tiles_.end()) return it->second;
  const CGFloat width = bounds().size.width, height = tileHeight(), top = index * height;
  OffscreenCanvas band(CGSizeMake(width, height), deviceScale);
  band.canvas().translate(0, -top);
  band.canvas().concat(CGAffineTransformMakeScale(scale_, scale_));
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
    const CGPoint origin = convertPointToWindow(link.frame.origin);
    nlohmann::json entry = nlohmann::json::object();
    entry["href"] = link.href;
    entry["frame"] = {origin.x, origin.y, link.frame.size.width, link.frame.size.height};
    list.push_back(std::move(entry));
  }
  node["links"] = std::move(list);
}

void UIWebView::didTap(CGPoint down, CGPoint up) {
  for (const auto& link : links()) {
    if (link.frame.contains(up)) return start(NSURLRequest::requestWithURL(link.href), UIWebViewNavigationType::LinkClicked);
  }
}
