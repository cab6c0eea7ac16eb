#include "services/CameraDevice.h"
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <string>
#include "foundation/LaunchContext.h"
#include "foundation/NSNotificationCenter.h"
#include "services/V4L2CaptureSource.h"

namespace {
bool canCapture(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  v4l2_capability caps{};
  int result;
  do {
    result = ::ioctl(fd, VIDIOC_QUERYCAP, &caps);
  } while (result < 0 && errno == EINTR);
  ::close(fd);
  if (result < 0) return false;
  // A node's own capabilities, when the driver gives them, tell a capture node from its siblings.
  const __u32 node = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
  return (node & V4L2_CAP_VIDEO_CAPTURE) != 0;
}
}  // namespace

CameraDevice& CameraDevice::current() { return LaunchContext::current().part<CameraDevice>(); }

bool CameraDevice::isPresent() { return source() != nullptr; }

std::shared_ptr<VideoCaptureSource> CameraDevice::source() {
  auto& device = current();
  std::lock_guard lock(device.mutex_);
  return device.source_;
}

void CameraDevice::setSource(std::shared_ptr<VideoCaptureSource> source) {
  auto& device = current();
  {
    std::lock_guard lock(device.mutex_);
    device.source_.swap(source);
    if (device.source_ == source) return;
  }  // the old source goes when `source` does, unlocked
  NSNotificationCenter::defaultCenter().postNotificationName(kSourceChangedNotification);
}

std::shared_ptr<VideoCaptureSource> CameraDevice::systemCamera() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("video", 0) == 0 && canCapture(entry.path().string())) {
      return std::make_shared<V4L2CaptureSource>(entry.path().string());
    }
  }
  return nullptr;
}
