// A view whose content, taller than itself, scrolls up and down by moving its bounds' origin. A finger
// drags the content; let go, it glides on, slowing at the phone's rate, and bounces back from past an
// end, on the main run loop. The mouse wheel moves it a step a notch. A touch that drags nothing is a
// tap, for the view to act on.
#pragma once
#include <memory>
#include "ui/DragTracker.h"
#include "ui/UIView.h"

class NSTimer;

class UIScrollView : public UIView {
 public:
  explicit UIScrollView(const CGRect& frame = {});
  ~UIScrollView() override;
  const char* className() const override { return "UIScrollView"; }

  // How far the content is scrolled (the bounds' origin); kept within the content unless a finger or
  // a bounce is at work.
  CGPoint contentOffset() const { return bounds().origin; }
  // Stops a glide; kept within the content.
  void setContentOffset(CGPoint offset);
  CGSize contentSize();
  // The offset is brought back within the new size.
  void setContentSize(CGSize size);
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
  bool isDragging() const { return touching_ && tracker_.isDragging(); }
  bool isDecelerating() const { return decelerationTimer_ != nullptr; }

  void setFrame(const CGRect& frame) override;
  // Lays the content out first, so that it is drawn at an offset within it.
  void render(Canvas& canvas) override;
  void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event) override;
  bool scrollWheel(CGPoint windowPoint, int notches) override;

  // The phone's normal deceleration: the speed left after each millisecond.
  static constexpr double kDecelerationRate = 0.998;

 protected:
  // The offset moved.
  virtual void didScroll() {}
  // Before the content size is used: a view that lays its content out lazily does so here.
  virtual void layoutContentIfNeeded() {}
  // A touch lifted without dragging and without catching moving content; both points in the view's
  // (the content's) coordinates.
  virtual void didTap(CGPoint down, CGPoint up) {}

 private:
  CGFloat maxOffset() const;
  void setOffsetY(CGFloat y);
  void startDeceleration(double velocity);
  void decelerationStep();
  void stopDeceleration();

  CGSize contentSize_;
  bool scrollEnabled_ = true;
  DragTracker tracker_;
  bool touching_ = false;
  bool caught_ = false;  // the touch stopped moving content: it is no tap
  CGFloat offsetAtTouch_ = 0;
  CGPoint touchDown_;  // in the content's coordinates
  double velocity_ = 0;  // points per second, positive when the offset grows
  std::shared_ptr<NSTimer> decelerationTimer_;
};
