// The road into and out of a test screen, as a player takes it: the menu's buttons, the back button.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include "harness/AppTester.h"
#include "ui/UINavigationController.h"
#include "ui/UIView.h"

namespace road {
// The menu's buttons in window coordinates (under the status and navigation bars).
inline constexpr CGPoint kBalance{79, 226};
inline constexpr CGPoint kStraightLine{239, 226};
inline constexpr CGPoint kCalculator{79, 346};
inline constexpr CGPoint kHandEye{239, 346};

// Launches past the disclaimer and the launch image and opens the test behind `button`: its
// intro dialog is up.
inline void open(AppTester& app, CGPoint button) {
  app.launch();
  app.tapAlertButton("START");
  app.advance(5.5);
  app.tap(button);
  app.advance(0.5);
}

// The screen on top of the navigation stack, as its class.
template <class Screen>
std::shared_ptr<Screen> top(AppTester& app) {
  return std::dynamic_pointer_cast<Screen>(app.session().navigationController()->topViewController());
}

inline std::string topClass(AppTester& app) { return app.navigation()["screens"].back()["class"]; }

// The navigation bar's back button, and the slide back to the menu.
inline void back(AppTester& app) {
  app.tap(Finder::byClass("UINavigationBackButton"));
  app.advance(0.5);
}

inline std::string alertMessage(AppTester& app) {
  auto alert = app.alert();
  return alert.is_null() ? std::string() : alert["message"].get<std::string>();
}
}  // namespace road
