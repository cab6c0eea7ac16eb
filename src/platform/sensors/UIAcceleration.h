// One accelerometer sample: acceleration in g on the device's axes (x to the right, y to the top,
// z out of the screen; lying face up reads (0, 0, -1)) and the run loop time it was taken.
#pragma once

struct UIAcceleration {
  double x = 0, y = 0, z = 0;
  double timestamp = 0;
};
