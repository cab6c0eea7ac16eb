#include "ui/UITouch.h"
#include "ui/UIView.h"

CGPoint UITouch::locationInView(const UIView* target) const {
  return target ? target->convertPointFromWindow(windowLocation) : windowLocation;
}

CGPoint UITouch::previousLocationInView(const UIView* target) const {
  return target ? target->convertPointFromWindow(previousWindowLocation) : previousWindowLocation;
}
