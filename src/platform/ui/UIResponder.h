// Something that can take touches, keys and the mouse wheel: views and view controllers. What one
// does not take goes to the next responder (a view's controller, then its superview).
#pragma once
#include <set>
#include <string>
#include "graphics/Geometry.h"
#include "ui/UITouch.h"

// The keys of a desktop keyboard (or a game controller's buttons) that are not typing.
enum class UIKey { Return, Space, Escape, Backspace };

class UIResponder {
 public:
  virtual ~UIResponder() = default;
  virtual UIResponder* nextResponder() const { return nullptr; }

  virtual void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event);
  virtual void touchesMoved(const std::set<UITouch*>& touches, UIEvent* event);
  virtual void touchesEnded(const std::set<UITouch*>& touches, UIEvent* event);
  virtual void touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event);
  // Each is true once a responder took it.
  virtual bool keyPressed(UIKey key);
  virtual bool typeText(const std::string& text);
  // The wheel turned `notches` towards the end of the content (negative: the start) over
  // `windowPoint`; true when something moved.
  virtual bool scrollWheel(CGPoint windowPoint, int notches);
};
