// The beer goggles' camera picker: its view goes straight into the window, on top of everything.
// A taken photo goes to the screen without a file; a cancel returns the screen to its first step.
// It owns itself from its making until its one report, then takes its view away and goes.
#pragma once
#include <memory>
#include "services/UIImagePickerController.h"
#include "services/UIImagePickerControllerDelegate.h"

class BeerGoogle;

class RootViewController : public UIImagePickerController, public UIImagePickerControllerDelegate {
 public:
  static std::shared_ptr<RootViewController> init();
  const char* className() const override { return "RootViewController"; }

  const std::shared_ptr<BeerGoogle>& beer_obj() const { return beer_obj_; }
  void setBeer_obj(std::shared_ptr<BeerGoogle> screen) { beer_obj_ = std::move(screen); }

  void viewDidLoad() override;
  void imagePickerControllerDidFinishPickingImage(UIImagePickerController& picker,
                                                  const std::shared_ptr<UIImage>& image) override;
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
  void touchesBegan(const std::set<UITouch*>& touches, UIEvent* event) override {}

 private:
  // Takes the view out of the window and lets go of itself.
  void finish();

  std::shared_ptr<BeerGoogle> beer_obj_;
};
