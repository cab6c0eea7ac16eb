#include "services/CameraDevice.h"
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string>

namespace {
std::mutex probeMutex;
CameraDevice::Probe customProbe;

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

bool lookInDev() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("video", 0) == 0 && canCapture(entry.path().string())) return true;
  }
  return false;
}
}  // namespace

bool CameraDevice::isPresent() {
  Probe probe;
  {
    std::lock_guard lock(probeMutex);
    probe = customProbe;
  }
  return probe ? probe() : lookInDev();
}

void CameraDevice::setProbe(Probe probe) {
  std::lock_guard lock(probeMutex);
  customProbe = std::move(probe);
}
