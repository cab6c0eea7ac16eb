// The application's one 320 x 50 banner. It shows the bundle's house ads, a new one every 27 s, until
// an advertising network delivers an ad, and remembers the last house ad shown across launches.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include "foundation/PropertyList.h"
#include "ui/UIView.h"

class AdParams;
class NSTimer;
class UIButton;
class UIImage;
class UIViewController;

class GenericAdView : public UIView {
 public:
  static std::shared_ptr<GenericAdView> initWithIds(const CGRect& frame, const std::shared_ptr<AdParams>& params,
                                                    const std::shared_ptr<UIViewController>& viewController);
  explicit GenericAdView(const CGRect& frame) : UIView(frame) {}
  const char* className() const override { return "GenericAdView"; }

  // At application termination: stores the index of the house ad shown last.
  void terminate();
  // A network delivered an ad: house ads end for the rest of the run.
  void ourDidReceiveAd();
  // Advances to the next house ad and shows it.
  void getOrvanex();
  void ourAdAction();
  bool isNetworkAvail();
  std::optional<PropertyList> getSerial() const;

  int adNbr = -1;  // 0-based index of the house ad shown now

 private:
  void initInternalInfo();
  void loadAdImage();
  void loadOptions();
  void saveOptions();
  static std::string optionsPath();

  std::shared_ptr<UIImage> imageOrvanex;
  std::optional<std::string> urlOrvanex;
  std::shared_ptr<UIButton> adButton;
  int internetConnectionStatus = 0;
  std::shared_ptr<NSTimer> getOrvanexTimer;
  std::optional<PropertyList> internal;
  int MAXADS = 0;
  std::weak_ptr<AdParams> adParams;
  std::weak_ptr<UIViewController> viewController;
};
