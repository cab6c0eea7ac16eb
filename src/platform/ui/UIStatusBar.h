// The phone's 20-point status bar: carrier and signal on the left, the device's clock in the
// middle, the battery on the right. The window draws it over everything while it shows.
#pragma once
#include <string>
#include "ui/UIView.h"

class UIStatusBar : public UIView {
 public:
  explicit UIStatusBar(const CGRect& frame);
  const char* className() const override { return "UIStatusBar"; }

  void drawRect(Canvas& canvas, const CGRect& rect) override;
  // Drawn from a picture until the clock shows another minute.
  std::uint64_t displayGeneration() const override;
  std::optional<CGRect> pictureRect(const CGRect& bounds) const override { return bounds; }

  // The local time of `wallSeconds` (seconds since 1970) as the bar shows it, e.g. "9:41 AM".
  static std::string clockText(double wallSeconds);
};
