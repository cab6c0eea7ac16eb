// The machine's camera for this launch: the capture source the host chose, or none (a device
// without a camera). The desktop host gives the first V4L2 video capture device under /dev/video*;
// the headless host none until a script gives it a picture.
#pragma once
#include <memory>
#include <mutex>
#include "services/VideoCaptureSource.h"

class LaunchContext;

class CameraDevice {
 public:
  static bool isPresent();
  static std::shared_ptr<VideoCaptureSource> source();
  // Main thread: a change of camera is posted as kSourceChangedNotification (the camera in use
  // went away or another took its place).
  static void setSource(std::shared_ptr<VideoCaptureSource> source);
  static constexpr const char* kSourceChangedNotification = "CameraDeviceSourceChanged";

  // The first V4L2 device under /dev that can capture video, or null.
  static std::shared_ptr<VideoCaptureSource> systemCamera();

 private:
  friend class LaunchContext;
  CameraDevice() = default;
  static CameraDevice& current();

  std::mutex mutex_;  // the capture thread asks too
  std::shared_ptr<VideoCaptureSource> source_;
};
