// Whether the machine has a camera: a V4L2 video capture device under /dev/video*. Tests replace
// the probe to play a device with or without one.
#pragma once
#include <functional>

class CameraDevice {
 public:
  using Probe = std::function<bool()>;

  static bool isPresent();
  // Replaces the look at /dev; empty restores it.
  static void setProbe(Probe probe);
};
