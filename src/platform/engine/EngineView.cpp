#include "engine/EngineView.h"
#include "engine/Director.h"

EngineView::EngineView(const CGRect& frame, Director* director) : UIView(frame), director_(director) {
  setBackgroundColor(UIColor::blackColor());  // the scene is drawn over a cleared screen
}

void EngineView::drawRect(Canvas& canvas, const CGRect& rect) {
  if (director_) director_->drawScene(canvas);
}

std::optional<std::vector<CGRect>> EngineView::drawingChanges(CGFloat scale) {
  if (!director_) return std::vector<CGRect>{};
  return director_->sceneChanges(scale);
}

void EngineView::touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) {
  if (director_) director_->dispatchTouches(UITouchPhase::Began, touches, event);
}

void EngineView::touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) {
  if (director_) director_->dispatchTouches(UITouchPhase::Moved, touches, event);
}

void EngineView::touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) {
  if (director_) director_->dispatchTouches(UITouchPhase::Ended, touches, event);
}
