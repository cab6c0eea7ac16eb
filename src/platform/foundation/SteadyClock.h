// Real time: the desktop host's clock.
#pragma once
#include <chrono>
#include "foundation/Clock.h"

class SteadyClock : public Clock {
 public:
  SteadyClock();
  double now() const override;
  double wallNow() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};
