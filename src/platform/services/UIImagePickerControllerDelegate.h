// What an image picker tells the one it works for: the photo picked or taken, or a cancel.
#pragma once
#include <memory>

class UIImage;
class UIImagePickerController;

class UIImagePickerControllerDelegate {
 public:
  virtual ~UIImagePickerControllerDelegate() = default;
  virtual void imagePickerControllerDidFinishPickingImage(UIImagePickerController& picker,
                                                          const std::shared_ptr<UIImage>& image) = 0;
  virtual void imagePickerControllerDidCancel(UIImagePickerController& picker) = 0;
};
