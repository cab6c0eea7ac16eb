#include "services/CameraPreviewController.h"
#include <algorithm>
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/SharedAs.h"
#include "graphics/UIImage.h"
#include "services/CameraCapture.h"
#include "services/CameraDevice.h"
#include "services/CameraShutterButton.h"
#include "services/UIImagePickerController.h"
#include "ui/UIImageView.h"
#include "ui/UINavigationButton.h"
#include "ui/UIScreen.h"

CameraPreviewController::CameraPreviewController() = default;
CameraPreviewController::~CameraPreviewController() = default;

void CameraPreviewController::loadView() {
  auto root = std::make_shared<UIView>(UIScreen::mainScreen().applicationFrame());
  root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  root->setBackgroundColor(UIColor::blackColor());
  setView(root);
  const CGSize size = root->bounds().size;
  preview_ = std::make_shared<UIImageView>(root->bounds());
  root->addSubview(preview_);

  auto bar = std::make_shared<UIView>(CGRectMake(0, size.height - kBarHeight, size.width, kBarHeight));
  bar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
  bar->setBackgroundColor(UIColor::colorWithWhite(0.1f, 0.8f));
  root->addSubview(bar);
  cancel_ = std::make_shared<UINavigationButton>();
  cancel_->setTitle("Cancel");
  cancel_->setCenter(CGPointMake(10 + cancel_->bounds().size.width / 2, kBarHeight / 2));
  bar->addSubview(cancel_);
  shutter_ = std::make_shared<CameraShutterButton>(CGRectMake(size.width / 2 - 50, 7, 100, 40));
  shutter_->setEnabled(false);  // until the first frame is there
  bar->addSubview(shutter_);

  // The buttons hold no reference to the screen, which holds them.
  cancel_->addTarget([this] { cancel(); }, UIControlEvents::TouchUpInside);
  shutter_->addTarget([this] { takePicture(); }, UIControlEvents::TouchUpInside);
}

void CameraPreviewController::viewDidAppear(bool) {
  if (capture_) return;
  auto source = CameraDevice::source();
  if (!source) return fail("there is no camera");
  capture_ = std::make_unique<CameraCapture>(
      source, [this](const std::shared_ptr<UIImage>& frame) { showFrame(frame); },
      [this](const std::string& reason) { fail(reason); });
  NSNotificationCenter::defaultCenter().addObserver(
      this, CameraDevice::kSourceChangedNotification,
      [weak = std::weak_ptr(sharedAs<CameraPreviewController>(this))](const std::string&) {
        if (auto self = weak.lock()) {
          self->fail(CameraDevice::isPresent() ? "another camera took its place" : "the camera was switched off");
        }
      });
}

void CameraPreviewController::viewDidDisappear(bool) {
  stopCapture();
  capture_.reset();
}

void CameraPreviewController::stopCapture() {
  if (capture_) capture_->stop();
  NSNotificationCenter::defaultCenter().removeObserver(this);
}

void CameraPreviewController::showFrame(const std::shared_ptr<UIImage>& frame) {
  preview_->setImage(frame);
  // The picture keeps its shape, as the one taken will: a webcam's 4:3 is not stretched to the screen's.
  const CGSize room = view()->bounds().size, picture = frame->size();
  if (picture.width > 0 && picture.height > 0) {
    const CGFloat scale = std::min(room.width / picture.width, room.height / picture.height);
    const CGSize shown = CGSizeMake(picture.width * scale, picture.height * scale);
    preview_->setFrame(CGRectMake((room.width - shown.width) / 2, (room.height - shown.height) / 2, shown.width,
                                  shown.height));
  }
  shutter_->setEnabled(true);
}


void CameraPreviewController::takePicture() {
  auto frame = preview_->image();
  if (!frame) return;
  stopCapture();
  if (auto* picker = dynamic_cast<UIImagePickerController*>(navigationController())) picker->didFinishPicking(frame);
}

void CameraPreviewController::cancel() {
  stopCapture();
  if (auto* picker = dynamic_cast<UIImagePickerController*>(navigationController())) picker->didCancel();
}

void CameraPreviewController::fail(const std::string& reason) {
  NSLog("Camera stopped: %s", reason.c_str());
  cancel();
}
