// A view that tracks a finger and sends actions for control events (touch down, touch up inside,
// value changed). The control does not keep an action's target alive: the target keeps the control.
#pragma once
#include <functional>
#include <vector>
#include "foundation/KeptBy.h"
#include "ui/UIView.h"

enum class UIControlEvents { TouchDown, TouchUpInside, ValueChanged };
enum class UIControlState { Normal, Highlighted };

class UIControl : public UIView {
 public:
  using Action = std::function<void()>;

  explicit UIControl(const CGRect& frame = {});
  const char* className() const override { return "UIControl"; }

  // A plain callable: capture a weak or plain pointer to its target.
  void addTarget(Action action, UIControlEvents event);
  // `target`'s `step`, the target held weakly (see keptBy).
  template <class Target, class T>
  void addTarget(const std::shared_ptr<Target>& target, void (T::*step)(), UIControlEvents event) {
    addTarget(keptBy(target, step), event);
  }
  // Runs the actions registered for `event`, in the order they were added.
  void sendActionsForControlEvents(UIControlEvents event);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  bool isTracking() const { return tracking_; }
  UIControlState state() const { return highlighted_ ? UIControlState::Highlighted : UIControlState::Normal; }

  void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesCancelled(const std::set<UITouch*>& touches, UIEvent* event) override;

  // How far outside its bounds a tracked finger still counts as inside.
  static constexpr CGFloat kTrackingSlop = 70;

 protected:
  // Told when the highlighted or enabled state has changed, so subclasses can follow it.
  virtual void stateDidChange() {}

 private:
  bool isTouchInside(const std::set<UITouch*>& touches) const;

  std::vector<std::pair<UIControlEvents, Action>> actions_;
  bool enabled_ = true;
  bool highlighted_ = false;
  bool tracking_ = false;
};
