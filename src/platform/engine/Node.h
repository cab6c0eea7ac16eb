// A thing in the engine's scene graph: position, scale, visibility, z-ordered children, and update
// callbacks that the director calls on its frames while the node is in the running scene.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "graphics/Canvas.h"
#include "graphics/Drawing.h"
#include "graphics/Geometry.h"

class Node : public std::enable_shared_from_this<Node> {
 public:
  using Callback = std::function<void(double dt)>;

  Node() = default;
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // In the parent's coordinates (engine points, y up); a sprite's position is its centre.
  CGPoint position() const { return position_; }
  virtual void setPosition(CGPoint position);
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void setScaleX(float scale);
  void setScale(float scale);
  // A hidden node draws neither itself nor its children; its callbacks still run.
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  int zOrder() const { return zOrder_; }
  // The unscaled size of what the node draws.
  CGSize contentSize() const { return contentSize_; }

  Node* parent() const { return parent_; }
  // Drawn in z order (higher over lower), equal z in the order of adding; children with a negative
  // z are drawn before the node itself.
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  void addChild(std::shared_ptr<Node> child, int z = 0);
  // With cleanup the child and its descendants also lose their update callbacks.
  void removeChild(const Node* child, bool cleanup);

  // Calls `callback` with the time since its last call, on every frame (interval 0) or once the
  // interval has passed. A callback of the same name is replaced.
  void schedule(const std::string& name, Callback callback, double interval = 0);
  void unschedule(const std::string& name);
  void unscheduleAllSelectors();

  // The director's frame: this node's due callbacks; false when none was due.
  bool tick(double dt);
  // Draws the node and its children; `parentToView` maps the parent's coordinates to the view's.
  virtual void visit(Canvas& canvas, const CGAffineTransform& parentToView);
  // Adds the drawings of this node and its visible descendants in the order visit draws them, at
  // `scale` device pixels a point.
  virtual void addDrawings(std::vector<Drawing>& drawings, const CGAffineTransform& parentToView,
                           CGFloat scale) const;
  // The box around the content of the node and its visible descendants, in the view's coordinates;
  // none when nothing there has a size.
  std::optional<CGRect> boundsInView(const CGAffineTransform& parentToView) const;
  // Counts the changes to what this node and its descendants draw (a move, a new picture, ...).
  std::uint64_t drawRevision() const { return drawRevision_; }
  // This node and its descendants, parents before children, in drawing order.
  void collectTree(std::vector<std::shared_ptr<Node>>& nodes);

 protected:
  // Draws the node's own content; `toView` maps its coordinates (origin at the bottom left of its
  // content, y up) to the view's.
  virtual void draw(Canvas& canvas, const CGAffineTransform& toView) {}
  // What draw would draw under `toView` now (in the view's coordinates); none when it draws nothing.
  // A node that draws tells it.
  virtual std::optional<Drawing> drawing(const CGAffineTransform& toView, CGFloat scale) const {
    return std::nullopt;
  }
  // This node and its children's, in their parent's, into the view's.
  CGAffineTransform transformToView(const CGAffineTransform& parentToView) const {
    return CGAffineTransformConcat(nodeToParentTransform(), parentToView);
  }
  void setContentSize(CGSize size);
  // This node's drawing changed: so did its ancestors'.
  void drawingChanged();
  // Sets a value the drawing depends on, counting a change only when it is one.
  template <class T>
  void setDrawn(T& field, const T& value) {
    if (field == value) return;
    field = value;
    drawingChanged();
  }
  // The node's own anchor, scale and position, into its parent's coordinates.
  CGAffineTransform nodeToParentTransform() const;
  // The point of the content that sits at the position, as fractions of the content size.
  CGPoint anchorPoint_{0, 0};

 private:
  struct ScheduledCall {
    std::string name;
    Callback callback;
    double interval = 0;
    double elapsed = 0;
  };
  void cleanup();

  CGPoint position_{0, 0};
  float scaleX_ = 1, scaleY_ = 1;
  bool visible_ = true;
  int zOrder_ = 0;
  CGSize contentSize_{0, 0};
  Node* parent_ = nullptr;  // the parent owns its children
  std::vector<std::shared_ptr<Node>> children_;
  std::vector<ScheduledCall> scheduled_;
  std::uint64_t drawRevision_ = 0;
};
