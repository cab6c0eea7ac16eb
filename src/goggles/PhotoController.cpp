#include "goggles/PhotoController.h"
#include "foundation/AppHome.h"
#include "foundation/NSFileManager.h"
#include "foundation/SharedAs.h"
#include "foundation/StringFormat.h"
#include "goggles/BeerGoogle.h"
#include "goggles/GogglesGlobals.h"
#include "graphics/ImageScaler.h"
#include "graphics/UIImage.h"

std::shared_ptr<PhotoController> PhotoController::init() {
  auto picker = std::make_shared<PhotoController>();
  if (isSourceTypeAvailable(UIImagePickerControllerSourceType::PhotoLibrary)) {
    picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
  }
  picker->setDelegate(sharedAs<UIImagePickerControllerDelegate>(picker.get()));
  return picker;
}

void PhotoController::imagePickerControllerDidFinishPickingImage(UIImagePickerController&,
                                                                 const std::shared_ptr<UIImage>& image) {
  const std::string path = AppHome::path() + "/Documents/" + stringWithFormat("%s.png", "PhotoName");
  const auto& files = NSFileManager::defaultManager();
  if (files.fileExistsAtPath(path)) files.removeItemAtPath(path);
  const auto photo = ImageScaler::scaledToFit(image, kMaxWidth, kMaxHeight);
  // A photo that does not encode writes nothing, rather than an empty file.
  if (const std::string png = photo ? UIImagePNGRepresentation(*photo) : ""; !png.empty()) {
    files.writeFile(path, png, true);
  }
  strfromAlbum = path;
  if (beer_Obj_) beer_Obj_->cameraBluryImages(UIImage::imageWithContentsOfFile(path));
  dismissModalViewControllerAnimated(true);
}

void PhotoController::imagePickerControllerDidCancel(UIImagePickerController&) {
  if (beer_Obj_) beer_Obj_->loadGoogleView();
  dismissModalViewControllerAnimated(true);
}
