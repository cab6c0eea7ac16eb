// A node that can take the touches on the engine's view. The director offers each touch to the
// touch-enabled layers of the running scene, front-most first, until one returns true (handled).
// Touch locations are in the view's coordinates: Director::convertToGL turns them into the engine's.
#pragma once
#include <set>
#include "engine/Node.h"
#include "ui/UITouch.h"

class Layer : public Node {
 public:
  bool isTouchEnabled() const { return touchEnabled_; }
  void setIsTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

  virtual bool ccTouchesBegan(const std::set<UITouch*>& touches, UIEvent* event) { return false; }
  virtual bool ccTouchesMoved(const std::set<UITouch*>& touches, UIEvent* event) { return false; }
  virtual bool ccTouchesEnded(const std::set<UITouch*>& touches, UIEvent* event) { return false; }

 private:
  bool touchEnabled_ = false;
};
