// The tilt the desktop's inputs give the phone: a mouse drag, a game controller's stick and motion
// sensor, and the arrow keys, added together in the screen's directions as the person sees them and
// turned into the phone's axes (in g; z is -1 lying flat unless a motion sensor says otherwise).
#pragma once
#include <optional>
#include "graphics/Geometry.h"
#include "sensors/UIAcceleration.h"

class DesktopTilt {
 public:
  // A drag of this many points from where it began tilts the phone by 1 g.
  static constexpr double kPointsPerG = 200;
  // The arrow keys lean towards kLean over kRampTime while held (and back when let go); with Shift
  // they jolt by kJolt at once.
  static constexpr double kLean = 0.5;
  static constexpr double kRampTime = 0.5;
  static constexpr double kJolt = 2.0;

  // The drag, in the points of the screen as shown (y down).
  void beginDrag(CGPoint point);
  void moveDrag(CGPoint point);
  void endDrag();
  bool isDragging() const { return dragStart_.has_value(); }
  // The stick, each axis -1 ... 1 (right and down positive, as the controller reports).
  void setStick(double x, double y);
  // A motion sensor's reading in the controller's axes (x right, y up out of its face, z towards the
  // person), in g as it reports them; nullopt when there is none.
  void setSensor(std::optional<UIAcceleration> reading);
  // Which arrows are held: -1, 0 or 1 on x (right) and y (up).
  void setKeys(int x, int y, bool jolt);
  // Moves the keys' lean on by `seconds`.
  void advance(double seconds);
  // The keys' lean is still moving: the host keeps advancing it.
  bool isRamping() const;

  // What the phone feels, for a screen shown upright or turned for landscape.
  UIAcceleration acceleration(bool landscape) const;

 private:
  std::optional<CGPoint> dragStart_;
  CGPoint dragAt_{0, 0};
  double stickX_ = 0, stickY_ = 0;
  std::optional<UIAcceleration> sensor_;
  int keyX_ = 0, keyY_ = 0;
  bool jolt_ = false;
  double leanX_ = 0, leanY_ = 0;
};
