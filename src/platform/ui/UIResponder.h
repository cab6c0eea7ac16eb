// Something that can take touches: views and view controllers. Unhandled touches go to the next
// responder (a view's controller, then its superview).
#pragma once
#include <set>
#include "ui/UITouch.h"

class UIResponder {
 public:
  virtual ~UIResponder() = default;
  virtual UIResponder* nextResponder() const { return nullptr; }

  virtual void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event);
  virtual void touchesMoved(const std::set<UITouch*>& touches, UIEvent* event);
  virtual void touchesEnded(const std::set<UITouch*>& touches, UIEvent* event);
  virtual void touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event);
};
