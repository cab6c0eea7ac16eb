// Tells, before a frame is composed, which parts of the screen may look different from the frame
// composed before it. Each view that shows is one drawing: where it draws in the window and the state
// it draws from (place, size, alpha and clip with its superviews', background, what displayGeneration
// counts); a view whose drawing depends on more tells what else changed (an engine's moving scene),
// and one that cannot tell asks for the whole frame.
#pragma once
#include <optional>
#include <vector>
#include "graphics/Drawing.h"
#include "graphics/Geometry.h"

class UIView;
class UIWindow;

class ScreenChanges {
 public:
  // The parts of the window (in points) to draw again for the frame about to be composed at `scale`,
  // none for all of it; from now on, the frame before the next one is this one.
  std::optional<std::vector<CGRect>> next(UIWindow& window, int scale);

 private:
  // Adds the view and its subviews as render draws them, under the superviews' transform, alpha and
  // clip (in window points); false when a view cannot tell its changes.
  bool walk(UIView& view, const CGAffineTransform& superToWindow, float superAlpha, const std::optional<CGRect>& clip,
            int scale, std::vector<Drawing>& drawings, std::vector<CGRect>& changes) const;

  std::vector<Drawing> last_;
};
