#include "services/V4L2CaptureSource.h"
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>
#include "graphics/ImageBitmap.h"
#include "graphics/UIImage.h"

namespace {
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

class V4L2Capture : public VideoCaptureSource::Capture {
 public:
  V4L2Capture(int fd, const v4l2_format& format)
      : fd_(fd),
        width_(static_cast<int>(format.fmt.pix.width)),
        height_(static_cast<int>(format.fmt.pix.height)),
        stride_(static_cast<int>(format.fmt.pix.bytesperline ? format.fmt.pix.bytesperline : format.fmt.pix.width * 3)),
        buffer_(std::max<std::size_t>(format.fmt.pix.sizeimage, static_cast<std::size_t>(stride_) * height_)) {}
  ~V4L2Capture() override { v4l2_close(fd_); }

  std::shared_ptr<UIImage> read(std::string& error) override {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(V4L2CaptureSource::kFrameTimeout);
    // The device is non-blocking, so that a cancel is seen within a few milliseconds.
    for (;;) {
      if (cancelled_) return error = "cancelled", nullptr;
      const ssize_t got = v4l2_read(fd_, buffer_.data(), buffer_.size());
      if (got >= static_cast<ssize_t>(static_cast<std::size_t>(stride_) * height_)) return toImage();
      if (got < 0 && errno != EAGAIN && errno != EINTR) return error = systemError("camera read failed"), nullptr;
      if (Clock::now() > deadline) return error = "the camera sent no picture", nullptr;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  void cancel() override { cancelled_ = true; }

 private:
  std::shared_ptr<UIImage> toImage() const {
    return UIImage::imageWithBitmap(ImageBitmap::fromRGB(buffer_.data(), width_, height_, stride_), "camera");
  }

  int fd_;
  int width_, height_, stride_;
  std::vector<unsigned char> buffer_;
  std::atomic<bool> cancelled_{false};
};
}  // namespace

std::unique_ptr<VideoCaptureSource::Capture> V4L2CaptureSource::startCapture(std::string& error) {
  const int fd = v4l2_open(devicePath_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return error = systemError("cannot open " + devicePath_), nullptr;
  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.fmt.pix.width = kWidth;
  format.fmt.pix.height = kHeight;
  format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
  format.fmt.pix.field = V4L2_FIELD_ANY;
  if (v4l2_ioctl(fd, VIDIOC_S_FMT, &format) < 0) {
    error = systemError(devicePath_ + " refuses the picture format");
    v4l2_close(fd);
    return nullptr;
  }
  if (format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 || format.fmt.pix.width == 0 || format.fmt.pix.height == 0) {
    error = devicePath_ + " gives no RGB pictures";
    v4l2_close(fd);
    return nullptr;
  }
  return std::make_unique<V4L2Capture>(fd, format);
}
