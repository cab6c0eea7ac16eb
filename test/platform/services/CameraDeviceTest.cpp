#include <gtest/gtest.h>
#include <filesystem>
#include "services/CameraDevice.h"
#include "services/PictureCaptureSource.h"
#include "services/UIImagePickerController.h"

TEST(CameraDevice, TheCameraQuestionFollowsTheSourceTheHostGave) {
  for (bool present : {true, false}) {
    CameraDevice::setSource(present ? std::make_shared<PictureCaptureSource>("any.png") : nullptr);
    EXPECT_EQ(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera), present);
  }
}

TEST(CameraDevice, AMachineWithoutVideoDevicesHasNoCamera) {
  bool anyVideo = false;
  for (const auto& entry : std::filesystem::directory_iterator("/dev")) {
    anyVideo = anyVideo || entry.path().filename().string().rfind("video", 0) == 0;
  }
  if (anyVideo) GTEST_SKIP() << "this machine has video devices";
  EXPECT_FALSE(CameraDevice::systemCamera());
}
