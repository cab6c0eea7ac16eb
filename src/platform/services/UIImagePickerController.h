// The system's image picker. So far only its question whether a source of pictures exists.
#pragma once

enum class UIImagePickerControllerSourceType { Camera = 1 };

class UIImagePickerController {
 public:
  // The camera is there when the machine has a video capture device.
  static bool isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType);
};
