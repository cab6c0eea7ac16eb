// The beer goggles' photo-library picker: the picked photo is saved as Documents/PhotoName.png,
// read back and handed to the screen; a cancel returns the screen to its first step. The screen
// presents it modally from its navigation controller; it dismisses itself.
#pragma once
#include <memory>
#include <string>
#include "services/UIImagePickerController.h"
#include "services/UIImagePickerControllerDelegate.h"

class BeerGoogle;

class PhotoController : public UIImagePickerController, public UIImagePickerControllerDelegate {
 public:
  static std::shared_ptr<PhotoController> init();
  const char* className() const override { return "PhotoController"; }

  const std::shared_ptr<BeerGoogle>& beer_Obj() const { return beer_Obj_; }
  void setBeer_Obj(std::shared_ptr<BeerGoogle> screen) { beer_Obj_ = std::move(screen); }

  void imagePickerControllerDidFinishPickingImage(UIImagePickerController& picker,
                                                  const std::shared_ptr<UIImage>& image) override;
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

  // The largest photo saved, in pixels: twice the screen's points. A phone photo is shrunk to fit
  // before it is written, so it neither takes seconds to encode nor tens of megabytes to store.
  static constexpr int kMaxWidth = 640;
  static constexpr int kMaxHeight = 960;

 private:
  std::shared_ptr<BeerGoogle> beer_Obj_;
};
