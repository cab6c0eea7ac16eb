#include "services/UIImagePickerController.h"
#include "services/CameraDevice.h"
#include "services/CameraPreviewController.h"
#include "services/PhotoLibraryController.h"
#include "services/UIImagePickerControllerDelegate.h"

UIImagePickerController::UIImagePickerController()
    : UINavigationController(std::make_shared<PhotoLibraryController>()) {}

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType) {
  if (sourceType == UIImagePickerControllerSourceType::Camera) return CameraDevice::isPresent();
  return true;
}

std::shared_ptr<UIViewController> UIImagePickerController::screenFor(UIImagePickerControllerSourceType sourceType) {
  if (sourceType == UIImagePickerControllerSourceType::Camera) return std::make_shared<CameraPreviewController>();
  return std::make_shared<PhotoLibraryController>();
}

void UIImagePickerController::setSourceType(UIImagePickerControllerSourceType sourceType) {
  const bool camera = sourceType == UIImagePickerControllerSourceType::Camera;
  if (camera == (sourceType_ == UIImagePickerControllerSourceType::Camera)) {
    sourceType_ = sourceType;
    return;
  }
  sourceType_ = sourceType;
  // The camera's picture fills the screen: no bar over it.
  setNavigationBarHidden(camera, false);
  setViewControllers({screenFor(sourceType)});
}

void UIImagePickerController::didFinishPicking(const std::shared_ptr<UIImage>& image) {
  if (auto delegate = this->delegate()) delegate->imagePickerControllerDidFinishPickingImage(*this, image);
}

void UIImagePickerController::didCancel() {
  if (auto delegate = this->delegate()) delegate->imagePickerControllerDidCancel(*this);
}
