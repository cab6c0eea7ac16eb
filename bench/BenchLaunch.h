// The launch every whole-application benchmark starts from: a given home, seeded, at noon on
// 18 December 2026, the console kept off standard error.
#pragma once
#include <string>
#include "host/AppSession.h"

inline LaunchOptions benchLaunchOptions(const std::string& home) {
  LaunchOptions launch;
  launch.home = home;
  launch.seed = 1;
  launch.wallStart = 1797595200;  // 2026-12-18
  launch.echoConsole = false;
  return launch;
}
