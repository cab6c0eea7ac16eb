// The view animations in flight. Model values change at once; each animated property keeps a record
// that interpolates its on-screen (presentation) value over the main run loop's time. Frames tick at
// 60 Hz on the main run loop only while some animation runs.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "graphics/Geometry.h"

class UIView;

enum class UIViewAnimationCurve { EaseInOut, Linear };
enum class AnimatedProperty { Alpha, Center, Bounds, Transform };

// A property's value as numbers: alpha [a], center [x, y], bounds [x, y, w, h], transform [a, b, c, d, tx, ty].
using AnimatedValue = std::array<float, 6>;

class ViewAnimator {
 public:
  using Completion = std::function<void(bool finished)>;

  static ViewAnimator& shared();

  // An animation block: property changes between begin and commit animate together.
  void begin(std::string animationID);
  const std::string& animationID() const;
  void setDuration(double seconds);
  void setDelay(double seconds);
  void setCurve(UIViewAnimationCurve curve);
  // Whether a property that is still animating starts from what is on screen (the default here) or,
  // as the phone does by default, from where its running animation ends.
  void setBeginsFromCurrentState(bool fromCurrentState);
  void setCompletion(Completion completion);
  void commit();
  bool isCollecting() const { return !contexts_.empty(); }

  // Inside a block: `view`'s property goes from its presentation value `from` to `to` at commit.
  void record(UIView& view, AnimatedProperty property, const AnimatedValue& from, const AnimatedValue& to);
  // The interpolated value now, or false when the property is not animating.
  bool presentation(const UIView& view, AnimatedProperty property, AnimatedValue& value) const;
  // Stops `view`'s animations where they are; it shows its model values from now on.
  void removeAnimations(const UIView& view);
  bool hasRunningAnimations() const { return !running_.empty(); }
  // Drops every animation without calling back: views that outlive the launch show their model values.
  ~ViewAnimator();

 private:
  struct Group {
    Completion completion;
    int running = 0;
    bool finished = true;
  };
  struct Animation {
    UIView* key;  // a view unregisters itself before it goes
    AnimatedProperty property;
    AnimatedValue from, to;
    double start = 0, duration = 0;
    UIViewAnimationCurve curve = UIViewAnimationCurve::EaseInOut;
    std::shared_ptr<Group> group;
  };
  struct Context {
    std::string animationID;
    double duration = 0.2;  // the phone's default
    double delay = 0;
    UIViewAnimationCurve curve = UIViewAnimationCurve::EaseInOut;
    bool fromCurrentState = true;
    std::shared_ptr<Group> group = std::make_shared<Group>();
    std::vector<Animation> pending;
  };

  // Takes the animation out of the running list; its group's completion runs once all are out.
  void retire(std::size_t index, bool finished, std::vector<std::shared_ptr<Group>>& done);
  void finishGroups(const std::vector<std::shared_ptr<Group>>& done, bool deferred);
  void tick();
  void scheduleTick();
  static AnimatedValue interpolate(const Animation& animation, double now);

  std::vector<Context> contexts_;
  std::vector<Animation> running_;
  std::uint64_t tickTask_ = 0;
};
