#include "ui/UIResponder.h"

void UIResponder::touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) {
  if (auto* next = nextResponder()) next->touchesBegan(touches, event);
}
void UIResponder::touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) {
  if (auto* next = nextResponder()) next->touchesMoved(touches, event);
}
void UIResponder::touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) {
  if (auto* next = nextResponder()) next->touchesEnded(touches, event);
}
void UIResponder::touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event) {
  if (auto* next = nextResponder()) next->touchesCancelled(touches, event);
}
bool UIResponder::keyPressed(UIKey key) {
  auto* next = nextResponder();
  return next && next->keyPressed(key);
}
bool UIResponder::typeText(const std::string& text) {
  auto* next = nextResponder();
  return next && next->typeText(text);
}
bool UIResponder::scrollWheel(CGPoint windowPoint, int notches) {
  auto* next = nextResponder();
  return next && next->scrollWheel(windowPoint, notches);
}
