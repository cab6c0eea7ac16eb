#include "services/UIImagePickerController.h"
#include "services/CameraDevice.h"

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType) {
  return sourceType == UIImagePickerControllerSourceType::Camera && CameraDevice::isPresent();
}
