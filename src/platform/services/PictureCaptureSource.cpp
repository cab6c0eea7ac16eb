#include "services/PictureCaptureSource.h"
#include <atomic>
#include "graphics/UIImage.h"

namespace {
class PictureCapture : public VideoCaptureSource::Capture {
 public:
  explicit PictureCapture(std::shared_ptr<UIImage> picture) : picture_(std::move(picture)) {}
  std::shared_ptr<UIImage> read(std::string& error) override {
    if (cancelled_) return error = "cancelled", nullptr;
    return picture_;
  }
  void cancel() override { cancelled_ = true; }

 private:
  std::shared_ptr<UIImage> picture_;
  std::atomic<bool> cancelled_{false};
};
}  // namespace

std::unique_ptr<VideoCaptureSource::Capture> PictureCaptureSource::startCapture(std::string& error) {
  auto picture = UIImage::imageWithContentsOfFile(path_);
  if (!picture) return error = "cannot read the picture " + path_, nullptr;
  return std::make_unique<PictureCapture>(std::move(picture));
}
