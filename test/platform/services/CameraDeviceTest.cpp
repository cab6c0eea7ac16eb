#include <gtest/gtest.h>
#include <filesystem>
#include "services/CameraDevice.h"
#include "services/UIImagePickerController.h"

TEST(CameraDevice, TheCameraQuestionFollowsTheProbe) {
  for (bool present : {true, false}) {
    CameraDevice::setProbe([present] { return present; });
    EXPECT_EQ(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera), present);
  }
  CameraDevice::setProbe(nullptr);
}

TEST(CameraDevice, AMachineWithoutVideoDevicesHasNoCamera) {
  bool anyVideo = false;
  for (const auto& entry : std::filesystem::directory_iterator("/dev")) {
    anyVideo = anyVideo || entry.path().filename().string().rfind("video", 0) == 0;
  }
  if (anyVideo) GTEST_SKIP() << "this machine has video devices";
  EXPECT_FALSE(CameraDevice::isPresent());
}
