// A 320 x 50 ad as the networks draw it: a text ad (headline, one line, display URL) in the phone's
// style, or an image ad's picture fitted and centred. A tap on a shown ad opens its click URL through
// the URL opener. Each network's own view is one of these.
#pragma once
#include <memory>
#include <optional>
#include "ads/AdCreative.h"
#include "ui/UIControl.h"

class AdCreativeView : public UIControl {
 public:
  static constexpr CGFloat kWidth = 320;
  static constexpr CGFloat kHeight = 50;

  explicit AdCreativeView(const CGRect& frame);
  const char* className() const override { return "AdCreativeView"; }

  // Replaces what is shown, all at once.
  void showCreative(const AdCreative& creative);
  const std::optional<AdCreative>& creative() const { return creative_; }

 protected:
  // The shown ad was tapped; by default its click URL opens.
  virtual void adTapped(const AdCreative& creative);

 private:
  void addPart(const std::shared_ptr<UIView>& part);

  std::optional<AdCreative> creative_;
};
