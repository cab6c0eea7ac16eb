// The device: its model name and the way it is held, which follows the accelerometer's gravity.
#pragma once
#include <string>

enum class UIDeviceOrientation { Unknown = 0, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

class UIDevice {
 public:
  static UIDevice& currentDevice();

  // The machine's product name from its firmware (DMI), or "Linux PC" when it has none.
  const std::string& model() const { return model_; }
  // A launch may pin it, so that scripted runs read the same on every machine.
  void setModel(std::string model) { model_ = std::move(model); }

  // The axis that gravity pulls along most; the last clear answer while none clearly does.
  UIDeviceOrientation orientation() const;

 private:
  friend class LaunchContext;
  UIDevice();

  std::string model_;
  mutable UIDeviceOrientation lastOrientation_ = UIDeviceOrientation::Portrait;
};
