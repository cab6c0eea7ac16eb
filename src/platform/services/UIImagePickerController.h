// The system's image picker: a navigation controller whose screen depends on the source type. The
// photo library shows a grid of the user's pictures ("Photos", with Cancel); the camera shows its
// live picture with a shutter and Cancel. Each ends with one report to the delegate.
#pragma once
#include <memory>
#include "ui/UINavigationController.h"

class UIImage;
class UIImagePickerControllerDelegate;

enum class UIImagePickerControllerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

class UIImagePickerController : public UINavigationController {
 public:
  // Made with std::make_shared, as navigation controllers are. The photo library at first.
  UIImagePickerController();
  const char* className() const override { return "UIImagePickerController"; }

  // The photo library always is (an empty or missing folder shows an empty grid); the camera is
  // there when the machine has one.
  static bool isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType);

  UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
  // Shows that source's screen.
  void setSourceType(UIImagePickerControllerSourceType sourceType);

  std::shared_ptr<UIImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
  // Not kept alive by the picker.
  void setDelegate(const std::shared_ptr<UIImagePickerControllerDelegate>& delegate) { delegate_ = delegate; }

  // The source screens report here; the delegate hears of it.
  void didFinishPicking(const std::shared_ptr<UIImage>& image);
  void didCancel();

 private:
  std::shared_ptr<UIViewController> screenFor(UIImagePickerControllerSourceType sourceType);

  UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceType::PhotoLibrary;
  std::weak_ptr<UIImagePickerControllerDelegate> delegate_;
};
