// Receives the accelerometer's samples on the main run loop.
#pragma once
#include "sensors/UIAcceleration.h"

class UIAccelerometer;

class UIAccelerometerDelegate {
 public:
  virtual ~UIAccelerometerDelegate() = default;
  virtual void accelerometerDidAccelerate(UIAccelerometer& accelerometer, const UIAcceleration& acceleration) = 0;
};
