// What the camera picker shows and takes: a camera device, or a picture standing in for one. The
// host chooses it (CameraDevice::setSource).
#pragma once
#include <memory>
#include <string>

class UIImage;

class VideoCaptureSource {
 public:
  // One running capture, read from the picker's capture thread.
  class Capture {
   public:
    virtual ~Capture() = default;
    // The next frame; null, with `error` saying why, once the camera fails or goes away (or the
    // capture was cancelled).
    virtual std::shared_ptr<UIImage> read(std::string& error) = 0;
    // Any thread: a waiting read returns null, now and from then on.
    virtual void cancel() = 0;
  };

  virtual ~VideoCaptureSource() = default;
  // Null, with `error` saying why, when the camera cannot start.
  virtual std::unique_ptr<Capture> startCapture(std::string& error) = 0;
};
