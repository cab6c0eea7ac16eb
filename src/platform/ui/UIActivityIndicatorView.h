// The phone's spinner: twelve spokes whose brightness turns round while it animates. The turning is
// driven by a timer on the main run loop that runs only while animating. Stopped, it hides unless
// told otherwise.
#pragma once
#include <memory>
#include "ui/UIView.h"

class NSTimer;

enum class UIActivityIndicatorViewStyle { WhiteLarge, White, Gray };

class UIActivityIndicatorView : public UIView {
 public:
  // The style's own size (37 points for the large style, 20 for the others), at the origin.
  explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style);
  explicit UIActivityIndicatorView(const CGRect& frame = {});
  ~UIActivityIndicatorView() override;
  const char* className() const override { return "UIActivityIndicatorView"; }
  void describeProperties(nlohmann::json& node) const override;

  UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
  void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style) { style_ = style; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return timer_ != nullptr; }
  // Which spoke is brightest, 0 to 11; moves one on at each tick while animating.
  int step() const { return step_; }

  void drawRect(Canvas& canvas, const CGRect& rect) override;

  static constexpr int kSpokes = 12;
  static constexpr double kTickInterval = 1.0 / kSpokes;  // one turn a second

 private:
  UIActivityIndicatorViewStyle style_ = UIActivityIndicatorViewStyle::White;
  bool hidesWhenStopped_ = true;
  int step_ = 0;
  std::shared_ptr<NSTimer> timer_;
};
