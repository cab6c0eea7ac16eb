// What a web view tells its delegate: each request it is about to load (the delegate may refuse it),
// and how a load went.
#pragma once
#include "foundation/NSError.h"
#include "foundation/NSURLRequest.h"

class UIWebView;

enum class UIWebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

class UIWebViewDelegate {
 public:
  virtual ~UIWebViewDelegate() = default;
  virtual bool webViewShouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                 UIWebViewNavigationType navigationType) {
    return true;
  }
  virtual void webViewDidStartLoad(UIWebView& webView) {}
  virtual void webViewDidFinishLoad(UIWebView& webView) {}
  virtual void webViewDidFailLoadWithError(UIWebView& webView, const NSError& error) {}
};
