// The road into the beer-goggles screen and around it, as a player takes it: points are in the
// screen's view and become window points under the status and navigation bars.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include "goggles/BeerGoogle.h"
#include "goggles/GogglesGlobals.h"
#include "harness/AppTester.h"
#include "tests/MenuRoad.h"
#include "ui/UIImageView.h"
#include "ui/UISlider.h"

namespace goggles {
inline constexpr CGPoint kFemale{90, 100};
inline constexpr CGPoint kMale{210, 100};
inline constexpr CGPoint kCamera{70, 350};
inline constexpr CGPoint kAlbum{150, 350};
inline constexpr CGPoint kBlind{225, 350};
inline CGPoint star(int i) { return {60.0f + 50 * i, 405}; }

inline CGPoint inWindow(BeerGoogle& screen, CGPoint p) { return screen.view()->convertPointToWindow(p); }

// Past the disclaimer and the launch image, the screen opened by name and its intro answered.
inline std::shared_ptr<BeerGoogle> open(AppTester& app) {
  app.launch();
  app.tapAlertButton("START");
  app.advance(5.5);
  auto screen = std::dynamic_pointer_cast<BeerGoogle>(app.open("BeerGoogle"));
  app.advance(0.5);
  app.tapAlertButton("START");
  return screen;
}

inline void touch(AppTester& app, BeerGoogle& screen, CGPoint p) { app.tap(inWindow(screen, p)); }

// Drags the slider's thumb to the value, as a finger does.
inline void slide(AppTester& app, BeerGoogle& screen, float value) {
  UISlider& slider = *timerbar.get();
  const CGRect thumb = slider.thumbRect();
  const CGRect track = slider.bounds();
  const CGFloat travel = track.size.width - thumb.size.width;
  const CGPoint from = slider.convertPointToWindow({thumb.midX(), thumb.midY()});
  const CGPoint to = slider.convertPointToWindow({thumb.size.width / 2 + value / 10 * travel, thumb.midY()});
  app.touchDown(from);
  app.touchMove(CGPointMake((from.x + to.x) / 2, from.y));
  app.touchMove(to);
  app.touchUp(to);
}

// A gender, a number of drinks and the blind date: the rating step with the copies laid out.
inline void blindDate(AppTester& app, BeerGoogle& screen, CGPoint gender, float drinks) {
  touch(app, screen, gender);
  slide(app, screen, drinks);
  touch(app, screen, kBlind);
  app.advance(0.3);
}
}  // namespace goggles
