// The camera picker's screen: the camera's live picture over the whole screen, a bar at the bottom
// with Cancel and the shutter. The shutter takes the frame on screen. A camera that fails or goes
// away ends the picker as a cancel, and the console says why.
#pragma once
#include <memory>
#include "ui/UIViewController.h"

class CameraCapture;
class CameraShutterButton;
class UIImage;
class UIImageView;
class UINavigationButton;

class CameraPreviewController : public UIViewController {
 public:
  CameraPreviewController();
  ~CameraPreviewController() override;
  const char* className() const override { return "CameraPreviewController"; }

  void loadView() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  static constexpr CGFloat kBarHeight = 54;

 private:
  void showFrame(const std::shared_ptr<UIImage>& frame);
  void takePicture();
  void cancel();
  // No more frames, failures or camera changes reach the screen.
  void stopCapture();
  void fail(const std::string& reason);

  std::shared_ptr<UIImageView> preview_;
  std::shared_ptr<CameraShutterButton> shutter_;
  std::shared_ptr<UINavigationButton> cancel_;
  std::unique_ptr<CameraCapture> capture_;
};
