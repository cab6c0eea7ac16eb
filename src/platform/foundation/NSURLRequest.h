// A request for a URL, as the web view's delegate sees it.
#pragma once
#include <string>

class NSURLRequest {
 public:
  // The phone's default time-out of a request, in seconds.
  static constexpr double kDefaultTimeoutInterval = 60;

  static NSURLRequest requestWithURL(std::string url, double timeoutInterval = kDefaultTimeoutInterval) {
    NSURLRequest request;
    request.url_ = std::move(url);
    request.timeoutInterval_ = timeoutInterval;
    return request;
  }
  // The URL's absolute text.
  const std::string& URL() const { return url_; }
  double timeoutInterval() const { return timeoutInterval_; }

 private:
  std::string url_;
  double timeoutInterval_ = kDefaultTimeoutInterval;
};
