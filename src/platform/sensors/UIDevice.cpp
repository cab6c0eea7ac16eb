#include "sensors/UIDevice.h"
#include "foundation/LaunchContext.h"
#include <cmath>
#include <fstream>
#include "sensors/UIAccelerometer.h"

namespace {

std::string machineModel() {
  std::ifstream file("/sys/class/dmi/id/product_name");
  std::string name;
  std::getline(file, name);
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  return name.empty() ? "Linux PC" : name;
}

}  // namespace

UIDevice& UIDevice::currentDevice() { return LaunchContext::current().part<UIDevice>(); }

UIDevice::UIDevice() : model_(machineModel()) {}

UIDeviceOrientation UIDevice::orientation() const {
  const UIAcceleration g = UIAccelerometer::sharedAccelerometer().currentAcceleration();
  const double ax = std::fabs(g.x), ay = std::fabs(g.y), az = std::fabs(g.z);
  // An axis wins when it carries clearly more of the pull than the other two.
  constexpr double kMargin = 0.2;
  if (az > ax + kMargin && az > ay + kMargin) {
    lastOrientation_ = g.z < 0 ? UIDeviceOrientation::FaceUp : UIDeviceOrientation::FaceDown;
  } else if (ay > ax + kMargin && ay > az + kMargin) {
    lastOrientation_ = g.y < 0 ? UIDeviceOrientation::Portrait : UIDeviceOrientation::PortraitUpsideDown;
  } else if (ax > ay + kMargin && ax > az + kMargin) {
    lastOrientation_ = g.x < 0 ? UIDeviceOrientation::LandscapeLeft : UIDeviceOrientation::LandscapeRight;
  }
  return lastOrientation_;
}
