#include "engine/Director.h"
#include "engine/Layer.h"
#include "foundation/LaunchContext.h"
#include "foundation/NSTimer.h"

Director& Director::sharedDirector() { return LaunchContext::current().part<Director>(); }

Director::~Director() {
  if (frameTimer_) frameTimer_->invalidate();
  if (view_) view_->director_ = nullptr;
}

bool Director::attachInView(const std::shared_ptr<UIView>& view) {
  if (view_ || !view) return false;
  view_ = std::make_shared<EngineView>(view->bounds(), this);
  view_->setUserInteractionEnabled(view->isUserInteractionEnabled());
  view_->setMultipleTouchEnabled(view->isMultipleTouchEnabled());
  view->addSubview(view_);
  return true;
}

void Director::runWithScene(std::shared_ptr<Node> scene) {
  runningScene_ = std::move(scene);
  if (frameTimer_) return;
  lastFrameTime_ = RunLoop::main().now();
  frameTimer_ = NSTimer::scheduledTimerWithTimeInterval(kFrameInterval, true, [this](NSTimer&) { mainLoop(); });
}

void Director::mainLoop() {
  const double now = RunLoop::main().now();
  const double dt = now - lastFrameTime_;
  lastFrameTime_ = now;
  ++totalFrames_;
  bool ran = false;
  if (runningScene_) {
    // Collected first: a callback may take nodes out of the tree.
    std::vector<std::shared_ptr<Node>> nodes;
    runningScene_->collectTree(nodes);
    for (auto& node : nodes) ran = node->tick(dt) || ran;
  }
  if (!ran) ++quietFrames_;
}

CGSize Director::viewSize() const { return view_ ? view_->bounds().size : CGSizeMake(320, 480); }

CGSize Director::winSize() const {
  const CGSize size = viewSize();
  return orientation_ == DeviceOrientation::LandscapeLeft ? CGSizeMake(size.height, size.width) : size;
}

CGAffineTransform Director::engineToView() const {
  // Portrait: (x, y) shows at (x, h - y). Landscape left: (x, y) shows at (y, x), a quarter turn.
  if (orientation_ == DeviceOrientation::LandscapeLeft) return {0, 1, 1, 0, 0, 0};
  return {1, 0, 0, -1, 0, viewSize().height};
}

CGPoint Director::convertToGL(CGPoint viewPoint) const {
  return CGPointApplyAffineTransform(viewPoint, CGAffineTransformInvert(engineToView()));
}

void Director::drawScene(Canvas& canvas) {
  if (runningScene_) runningScene_->visit(canvas, engineToView());
}

std::vector<CGRect> Director::sceneChanges(CGFloat scale) {
  std::vector<Drawing> drawings;
  if (runningScene_) runningScene_->addDrawings(drawings, engineToView(), scale);
  auto changes = Drawing::changes(drawn_, drawings);
  drawn_ = std::move(drawings);
  return changes;
}

void Director::dispatchTouches(UITouchPhase phase, const std::set<UITouch*>& touches, UIEvent* event) {
  if (!runningScene_) return;
  std::vector<std::shared_ptr<Node>> nodes;
  runningScene_->collectTree(nodes);
  // Front-most first: the reverse of the drawing order.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    auto* layer = dynamic_cast<Layer*>(it->get());
    if (!layer || !layer->isTouchEnabled()) continue;
    bool handled = false;
    switch (phase) {
      case UITouchPhase::Began: handled = layer->ccTouchesBegan(touches, event); break;
      case UITouchPhase::Moved: handled = layer->ccTouchesMoved(touches, event); break;
      case UITouchPhase::Ended: handled = layer->ccTouchesEnded(touches, event); break;
      default: break;
    }
    if (handled) return;
  }
}
