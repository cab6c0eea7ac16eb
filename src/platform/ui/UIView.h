// A rectangle on screen with subviews: frame, bounds, centre, transform, alpha, drawing and hit tests.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "graphics/Canvas.h"
#include "graphics/Geometry.h"
#include "graphics/UIColor.h"
#include "ui/UIResponder.h"

class UIWindow;

class UIView : public UIResponder, public std::enable_shared_from_this<UIView> {
 public:
  explicit UIView(const CGRect& frame = {});
  ~UIView() override;

  // The class name shown in view-tree dumps.
  virtual const char* className() const { return "UIView"; }
  // What a view-tree dump shows of the view's content (text, image name); empty when none.
  virtual std::string describedText() const { return {}; }
  virtual std::string describedImage() const { return {}; }

  CGRect frame() const;
  virtual void setFrame(const CGRect& frame);
  CGRect bounds() const { return bounds_; }
  void setBounds(const CGRect& bounds) { bounds_ = bounds; }
  CGPoint center() const { return center_; }
  void setCenter(CGPoint center) { center_ = center; }
  CGAffineTransform transform() const { return transform_; }
  void setTransform(const CGAffineTransform& t) { transform_ = t; }

  float alpha() const { return alpha_; }
  void setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  std::optional<UIColor> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<UIColor> color) { backgroundColor_ = color; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
  void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  std::shared_ptr<UIView> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  // Adding a view that already has a superview moves it; adding it again brings it to the front.
  void addSubview(const std::shared_ptr<UIView>& view);
  void insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index);
  void insertSubviewBelowSubview(const std::shared_ptr<UIView>& view, const UIView* sibling);
  void removeFromSuperview();
  void bringSubviewToFront(const UIView* view);
  void sendSubviewToBack(const UIView* view);
  bool isDescendantOfView(const UIView* view) const;
  // The window the view is in, or null.
  virtual UIWindow* window() const;

  // The controller whose root view this is; it becomes the view's next responder.
  void setViewController(UIResponder* controller) { viewController_ = controller; }
  UIResponder* viewController() const { return viewController_; }
  UIResponder* nextResponder() const override;

  // Draws the view's own content in its bounds' coordinates; the background is already filled.
  virtual void drawRect(Canvas& canvas, const CGRect& rect) {}
  // Every frame is composed anew, so there is nothing to invalidate; kept for the drawing views' calls.
  void setNeedsDisplay() {}
  // Draws the view and its subviews in the superview's coordinates.
  void render(Canvas& canvas);

  // The deepest visible, interactive view under `point` (in this view's coordinates), or null.
  virtual std::shared_ptr<UIView> hitTest(CGPoint point);
  virtual bool pointInside(CGPoint point) const;

  // This view's bounds coordinates to its superview's and back.
  CGPoint convertPointToSuperview(CGPoint point) const;
  CGPoint convertPointFromSuperview(CGPoint point) const;
  CGPoint convertPointToWindow(CGPoint point) const;
  CGPoint convertPointFromWindow(CGPoint point) const;
  CGPoint convertPointToView(CGPoint point, const UIView* view) const;
  CGPoint convertPointFromView(CGPoint point, const UIView* view) const;

 protected:
  // Told after the view has joined or left a superview.
  virtual void didMoveToSuperview() {}

 private:
  CGAffineTransform toSuperview() const;

  CGPoint center_;
  CGRect bounds_;
  CGAffineTransform transform_;
  float alpha_ = 1;
  bool hidden_ = false;
  std::optional<UIColor> backgroundColor_;
  bool userInteractionEnabled_ = true;
  bool multipleTouchEnabled_ = false;
  bool clipsToBounds_ = false;
  int tag_ = 0;
  std::weak_ptr<UIView> superview_;
  std::vector<std::shared_ptr<UIView>> subviews_;
  UIResponder* viewController_ = nullptr;
};
