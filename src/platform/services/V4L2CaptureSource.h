// A V4L2 camera read through libv4l2, which turns the camera's own formats (YUYV, MJPEG, ...) into
// RGB for us.
#pragma once
#include <string>
#include "services/VideoCaptureSource.h"

class V4L2CaptureSource : public VideoCaptureSource {
 public:
  explicit V4L2CaptureSource(std::string devicePath) : devicePath_(std::move(devicePath)) {}
  std::unique_ptr<Capture> startCapture(std::string& error) override;

  // The size asked of the camera; the driver may give another.
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  // A camera that sends no frame for this long has failed.
  static constexpr double kFrameTimeout = 3;

 private:
  std::string devicePath_;
};
