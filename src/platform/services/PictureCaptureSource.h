// A camera whose every frame is one picture file: what the script host's `camera FILE` and the
// tests give the headless application.
#pragma once
#include <string>
#include "services/VideoCaptureSource.h"

class PictureCaptureSource : public VideoCaptureSource {
 public:
  explicit PictureCaptureSource(std::string path) : path_(std::move(path)) {}
  // Fails when the file is not a picture.
  std::unique_ptr<Capture> startCapture(std::string& error) override;

 private:
  std::string path_;
};
