// The info screen: the maker's web page in a web view, the application's version, the maker's
// copyright line and the button to the tell-a-friend screen. Store links on the page go to the
// system's URL opener instead of loading in place.
#pragma once
#include <memory>
#include <string>
#include "ui/UIAlertViewDelegate.h"
#include "ui/UIViewController.h"
#include "ui/UIWebViewDelegate.h"

// The main bundle's CFBundleVersion, or "n.n.n" without one.
std::string getVersion();

class OrvanexController : public UIViewController, public UIWebViewDelegate, public UIAlertViewDelegate {
 public:
  static std::shared_ptr<OrvanexController> init();
  const char* className() const override { return "OrvanexController"; }

  void loadView() override;
  void tellaction();
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override {
    return orientation == UIInterfaceOrientation::Portrait;
  }

  bool webViewShouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                         UIWebViewNavigationType navigationType) override;
  void webViewDidFailLoadWithError(UIWebView& webView, const NSError& error) override;

 private:
  OrvanexController() = default;
};
