// A rectangle on screen with subviews: frame, bounds, centre, transform, alpha, drawing, hit tests,
// autoresizing and view animations. Animated changes set the model value at once; drawing shows the
// presentation value, which moves towards it on the main run loop.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <nlohmann/json_fwd.hpp>
#include "graphics/Canvas.h"
#include "graphics/Geometry.h"
#include "graphics/UIColor.h"
#include "ui/UIResponder.h"
#include "ui/ViewAnimator.h"

class CachedPicture;
class StillSubviews;
class FrameBuffer;
class UIViewController;
class UIWindow;

// Which of a view's margins and sizes follow its superview's size changes; combine with |.
enum UIViewAutoresizing : unsigned {
  UIViewAutoresizingNone = 0,
  UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
  UIViewAutoresizingFlexibleWidth = 1 << 1,
  UIViewAutoresizingFlexibleRightMargin = 1 << 2,
  UIViewAutoresizingFlexibleTopMargin = 1 << 3,
  UIViewAutoresizingFlexibleHeight = 1 << 4,
  UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

class UIView : public UIResponder, public std::enable_shared_from_this<UIView> {
 public:
  explicit UIView(const CGRect& frame = {});
  ~UIView() override;

  // The class name shown in view-tree dumps.
  virtual const char* className() const { return "UIView"; }
  // What a view-tree dump shows of the view's content (text, image name); empty when none.
  virtual std::string describedText() const { return {}; }
  virtual std::string describedImage() const { return {}; }
  // Adds what else a view-tree dump shows of this kind of view (a cell's accessory, a spinner's state).
  virtual void describeProperties(nlohmann::json& node) const {}

  CGRect frame() const;
  virtual void setFrame(const CGRect& frame);
  CGRect bounds() const { return bounds_; }
  void setBounds(const CGRect& bounds);
  CGPoint center() const { return center_; }
  void setCenter(CGPoint center);
  CGAffineTransform transform() const { return transform_; }
  void setTransform(const CGAffineTransform& t);
  float alpha() const { return alpha_; }
  void setAlpha(float alpha);

  // What is on screen now: the model values, or their interpolation while they animate. Most views
  // never animate: drawing asks for these thousands of times a frame without looking up the animator.
  float presentationAlpha() const { return animationCount_ > 0 ? presentationValue(AnimatedProperty::Alpha)[0] : alpha_; }
  CGPoint presentationCenter() const {
    if (animationCount_ == 0) return center_;
    const auto v = presentationValue(AnimatedProperty::Center);
    return CGPointMake(v[0], v[1]);
  }
  CGRect presentationBounds() const {
    if (animationCount_ == 0) return bounds_;
    const auto v = presentationValue(AnimatedProperty::Bounds);
    return CGRectMake(v[0], v[1], v[2], v[3]);
  }
  CGAffineTransform presentationTransform() const {
    if (animationCount_ == 0) return transform_;
    const auto v = presentationValue(AnimatedProperty::Transform);
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
  }

  // Animation blocks, the phone's two styles. Changes of alpha, frame, center, bounds and transform
  // made inside a block animate from their presentation values when the block is committed.
  using AnimationDidStop = std::function<void(const std::string& animationID, bool finished)>;
  static void beginAnimations(const std::string& animationID);
  static void setAnimationDuration(double seconds);  // 0.2 s unless set
  static void setAnimationDelay(double seconds);
  static void setAnimationCurve(UIViewAnimationCurve curve);  // ease in and out unless set
  // A property that is still animating starts from what is on screen unless this is set to false;
  // then it starts from where its running animation ends, the phone's default.
  static void setAnimationBeginsFromCurrentState(bool fromCurrentState);
  // Called on the main loop once every animation of the block has stopped; `finished` is false when
  // one was replaced or removed first. It keeps what it captures alive until then.
  static void setAnimationDelegate(AnimationDidStop didStop);
  static void commitAnimations();
  static void animateWithDuration(double duration, const std::function<void()>& animations,
                                  std::function<void(bool finished)> completion = nullptr);
  static bool hasRunningAnimations();

  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }

  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  std::optional<UIColor> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<UIColor> color) { change(backgroundColor_, color); }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
  void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // The first view with `tag` in this view's tree, itself first, then depth first; or null.
  std::shared_ptr<UIView> viewWithTag(int tag);

  // Null also while the superview is still being constructed (it is not shared yet).
  std::shared_ptr<UIView> superview() const { return superview_ ? superview_->weak_from_this().lock() : nullptr; }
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
  void setViewController(UIViewController* controller) { viewController_ = controller; }
  UIViewController* viewController() const { return viewController_; }
  UIResponder* nextResponder() const override;

  // Draws the view's own content in its bounds' coordinates; the background is already filled.
  virtual void drawRect(Canvas& canvas, const CGRect& rect) {}
  // Draws the content faded to `alpha` in one go, when the view can, and says whether it did: a
  // translucent view without subviews or background then needs no group of its own.
  virtual bool drawRectWithAlpha(Canvas& canvas, const CGRect& rect, float alpha) { return false; }
  // The view's content changed: its cached picture, if it keeps one, is drawn anew. Every setter that
  // changes what drawRect draws calls it; a view whose drawing moves things only when asked to redraw
  // does that here.
  virtual void setNeedsDisplay() { ++displayGeneration_; }
  // Counts the changes of what the view draws (setNeedsDisplay calls); a view that draws with a part
  // it owns adds that part's count.
  virtual std::uint64_t displayGeneration() const { return displayGeneration_; }
  // Where in `bounds`' coordinates everything drawRect and the background draw lies, when the view may
  // be drawn from a cached picture: only a view whose drawing depends on nothing but its own state,
  // which tells setNeedsDisplay of each change. None by default.
  virtual std::optional<CGRect> pictureRect(const CGRect& bounds) const { return std::nullopt; }
  // The part of its bounds in which the view's own content paints every pixel opaque (all of them
  // under an opaque background colour): what lies under it need not be drawn. None when not known.
  virtual std::optional<CGRect> opaqueRect() const;
  // Whether the subviews stand where render draws them; false while the view has yet to lay them
  // out at its next drawing.
  virtual bool subviewsLaidOut() const { return true; }
  // Where in its bounds the view's own content (background and drawRect) lies, when it depends on
  // nothing but the view's state: its picture's extent, or a plain view's bounds (empty when it has no
  // background colour to draw); none for any other view.
  std::optional<CGRect> ownContentExtent() const;
  // Where in its bounds the view's own content may paint as it stands now, whatever it depends on;
  // none when not known. Its ownContentExtent unless the view tells more.
  virtual std::optional<CGRect> contentReach() const;
  // What of the view's own drawing (in its bounds' coordinates) may differ from the last frame's, beyond
  // what its state (frame, alpha, background, displayGeneration) tells; asked once before each frame,
  // drawn at `scale` device pixels a point. Nothing for a view that draws only from that state (one that
  // may keep a picture, or a plain view); none known for any other.
  virtual std::optional<std::vector<CGRect>> drawingChanges(CGFloat scale);
  // Draws the view and its subviews in the superview's coordinates, with presentation values.
  virtual void render(Canvas& canvas);
  // Clears `frame` to black and draws the view and its subviews into it; with `within`, only there
  // (in points), keeping the rest of the last frame.
  void composeInto(FrameBuffer& frame, const std::vector<CGRect>* within = nullptr);

  // Where the window's keys start when this view is its frontmost subview: the view itself unless it
  // hands them on; null when it takes none and the view behind it is asked instead.
  virtual UIResponder* keyResponder() { return this; }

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
  // Sets a property that drawing reads: a new value is drawn anew, the same one again costs nothing.
  template <class T, class V>
  void change(T& property, V&& value) {
    if (property == value) return;
    property = std::forward<V>(value);
    setNeedsDisplay();
  }

  // Told after the bounds have changed (their model value).
  virtual void boundsDidChange() {}
  // Told after the view has joined or left a superview.
  virtual void didMoveToSuperview() {}
  // Told after the view's tree has joined a window or left it (window() null).
  virtual void didMoveToWindow() {}

 private:
  friend class ViewAnimator;
  friend class StillSubviews;
  friend class ScreenChanges;
  CGAffineTransform toSuperview() const;
  // The same with the presentation values, as the view is drawn.
  CGAffineTransform presentationToSuperview() const;
  // The parts of the superview, in its coordinates, that this view and its subviews paint opaque as
  // render draws them: what its own content paints so and, unless that is all of its bounds, its
  // subviews' such parts (a table's opaque rows); none when it cannot tell.
  std::vector<CGRect> opaqueCover() const;
  // Draws the content (faded to `alpha`), then the subviews: a run of still ones that overlap as one
  // picture, the first such run together with the content when the view keeps a picture.
  void renderContentAndSubviews(Canvas& canvas, const CGRect& bounds, float alpha);
  AnimatedValue presentationValue(AnimatedProperty property) const;
  // Inside an animation block: the change of `property` to `to` animates.
  void animateChange(AnimatedProperty property, const AnimatedValue& to);
  void resizeSubviews(CGSize oldSize);
  void autoresize(CGSize oldSuperSize, CGSize newSuperSize);
  // Tells the controllers in this subtree that it joins or leaves a window (`window` null).
  void notifyWindowMove(UIWindow* window, bool done);
  // The background and drawRect, faded to `alpha`, through the cached picture where the view keeps one.
  void drawContent(Canvas& canvas, const CGRect& bounds, float alpha);
  void drawContentDirectly(Canvas& canvas, const CGRect& bounds, float alpha);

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
  UIView* superview_ = nullptr;  // a parent owns its subviews and lets go of them before it goes
  std::vector<std::shared_ptr<UIView>> subviews_;
  unsigned autoresizingMask_ = UIViewAutoresizingNone;
  bool autoresizesSubviews_ = true;
  UIViewController* viewController_ = nullptr;
  int animationCount_ = 0;  // animations of this view, pending or running
  std::uint64_t displayGeneration_ = 0;
  std::unique_ptr<CachedPicture> picture_;  // made at the first drawing of a view that may keep one
  std::vector<std::unique_ptr<StillSubviews>> stillRuns_;  // the runs of still subviews, in order
};
