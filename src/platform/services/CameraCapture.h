// A camera's capture running on its own thread for the camera picker: the main run loop asks for a
// frame at a steady rate, the thread reads it and posts it back through background work, so in
// virtual time a frame arrives exactly at its tick. A failure ends the capture with its reason.
#pragma once
#include <functional>
#include <memory>
#include <string>

class NSTimer;
class UIImage;
class VideoCaptureSource;

class CameraCapture {
 public:
  using FrameHandler = std::function<void(const std::shared_ptr<UIImage>& frame)>;
  using FailureHandler = std::function<void(const std::string& reason)>;

  // Main thread: starts the capture; the handlers run on the main thread until stop().
  CameraCapture(std::shared_ptr<VideoCaptureSource> source, FrameHandler onFrame, FailureHandler onFailure);
  ~CameraCapture();
  CameraCapture(const CameraCapture&) = delete;
  CameraCapture& operator=(const CameraCapture&) = delete;

  // Main thread: no more frames or failures are reported; the thread ends on its own.
  void stop();

  static constexpr double kFrameInterval = 1.0 / 15;

  // What the main thread and the capture thread share.
  struct Shared;

 private:
  void requestFrame();

  std::shared_ptr<Shared> shared_;
  std::shared_ptr<NSTimer> timer_;
};
