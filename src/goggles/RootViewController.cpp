#include "goggles/RootViewController.h"
#include <algorithm>
#include <vector>
#include "foundation/LaunchContext.h"
#include "foundation/SharedAs.h"
#include "goggles/BeerGoogle.h"

namespace {
// The camera pickers that own themselves: each until its report, all of them until the launch ends.
struct SelfOwnedPickers {
  std::vector<std::shared_ptr<RootViewController>> pickers;
};
std::vector<std::shared_ptr<RootViewController>>& selfOwned() {
  return LaunchContext::current().part<SelfOwnedPickers>().pickers;
}
}  // namespace

std::shared_ptr<RootViewController> RootViewController::init() {
  auto picker = std::make_shared<RootViewController>();
  selfOwned().push_back(picker);
  return picker;
}

void RootViewController::viewDidLoad() {
  UIImagePickerController::viewDidLoad();
  if (!isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera)) return;
  setSourceType(UIImagePickerControllerSourceType::Camera);
  setDelegate(sharedAs<UIImagePickerControllerDelegate>(this));
}

void RootViewController::imagePickerControllerDidFinishPickingImage(UIImagePickerController&,
                                                                    const std::shared_ptr<UIImage>& image) {
  if (beer_obj_) beer_obj_->cameraBluryImages(image);
  finish();
}

void RootViewController::imagePickerControllerDidCancel(UIImagePickerController&) {
  if (beer_obj_) beer_obj_->loadGoogleView();
  finish();
}

void RootViewController::finish() {
  auto keep = sharedAs<RootViewController>(this);
  auto& pickers = selfOwned();
  pickers.erase(std::remove(pickers.begin(), pickers.end(), keep), pickers.end());
  view()->removeFromSuperview();
}
