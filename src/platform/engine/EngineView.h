// The engine's view in the window: it draws the director's running scene under its own UIKit
// subviews and hands its touches to the director.
#pragma once
#include "ui/UIView.h"

class Director;

class EngineView : public UIView {
 public:
  EngineView(const CGRect& frame, Director* director);
  const char* className() const override { return "EngineView"; }

  void drawRect(Canvas& canvas, const CGRect& rect) override;
  // Where the scene moved since the last frame.
  std::optional<std::vector<CGRect>> drawingChanges(CGFloat scale) override;
  void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesMoved(const std::set<UITouch*>& touches, UIEvent* event) override;
  void touchesEnded(const std::set<UITouch*>& touches, UIEvent* event) override;

 private:
  friend class Director;
  Director* director_;  // cleared when the director goes
};
