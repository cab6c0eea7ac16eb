// The engine's one director: its view in the window, the running scene, the device orientation the
// scene is drawn in, and the frames (60 a second from the first scene on) that drive the nodes'
// update callbacks.
#pragma once
#include <memory>
#include <set>
#include <vector>
#include "engine/EngineView.h"
#include "engine/Node.h"
#include "ui/UITouch.h"

class NSTimer;

// The device orientations the engine draws in (the platform's values).
enum class DeviceOrientation { Portrait = 1, LandscapeLeft = 3 };

class Director {
 public:
  static constexpr double kFrameInterval = 1.0 / 60;

  // This launch's director, made on first use; it goes with the launch, with its view and frames.
  static Director& sharedDirector();
  ~Director();

  // Makes the engine's view with the bounds of `view` (the window), takes over its user-interaction
  // and multiple-touch settings and adds it to `view`. False if the director has a view already.
  bool attachInView(const std::shared_ptr<UIView>& view);
  // The engine's view, the parent of the UIKit widgets laid over the scene; null before attaching.
  std::shared_ptr<EngineView> openGLView() const { return view_; }

  // The scene drawn from now on; the first one starts the frames.
  void runWithScene(std::shared_ptr<Node> scene);
  std::shared_ptr<Node> runningScene() const { return runningScene_; }

  // In landscape the engine's coordinates are 480 x 320 and the scene is drawn turned in the view.
  void setDeviceOrientation(DeviceOrientation orientation) { orientation_ = orientation; }
  DeviceOrientation deviceOrientation() const { return orientation_; }
  // The engine's coordinate space in the current orientation.
  CGSize winSize() const;
  // A point in the view's coordinates (y down) in the engine's (y up, orientation applied).
  CGPoint convertToGL(CGPoint viewPoint) const;

  // Frames run since the first scene.
  long totalFrames() const { return totalFrames_; }
  // Of those, the frames in which no node had a callback due: they changed nothing on the screen.
  long quietFrames() const { return quietFrames_; }

  // For the engine's view.
  void drawScene(Canvas& canvas);
  // The parts of the view (in its coordinates) where the scene about to be drawn at `scale` device
  // pixels a point differs from the one drawn last; from now on that is this one.
  std::vector<CGRect> sceneChanges(CGFloat scale);
  void dispatchTouches(UITouchPhase phase, const std::set<UITouch*>& touches, UIEvent* event);

 private:
  friend class LaunchContext;
  Director() = default;
  CGSize viewSize() const;
  // Engine coordinates to the view's.
  CGAffineTransform engineToView() const;
  void mainLoop();

  std::shared_ptr<EngineView> view_;
  std::shared_ptr<Node> runningScene_;
  std::vector<Drawing> drawn_;  // what the last frame drew, in drawing order
  DeviceOrientation orientation_ = DeviceOrientation::Portrait;
  std::shared_ptr<NSTimer> frameTimer_;
  double lastFrameTime_ = 0;
  long totalFrames_ = 0;
  long quietFrames_ = 0;
};
