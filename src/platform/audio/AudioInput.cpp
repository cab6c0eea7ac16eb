#include "audio/AudioInput.h"
#include <atomic>
#include <mutex>
#include "audio/AudioSession.h"
#include "foundation/LaunchContext.h"

namespace {
std::mutex& sourceMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<AudioInputSource>& current() {
  static std::shared_ptr<AudioInputSource> source;
  return source;
}

// The queues of this launch that are recording.
struct Recordings {
  std::atomic<int> count{0};
};

struct RecordingMark {
  explicit RecordingMark(std::shared_ptr<Recordings> recordings) : of(std::move(recordings)) { ++of->count; }
  ~RecordingMark() { --of->count; }
  RecordingMark(const RecordingMark&) = delete;
  RecordingMark& operator=(const RecordingMark&) = delete;
  std::shared_ptr<Recordings> of;
};

void postRouteChangeWhileRecording(std::int32_t reason) {
  if (LaunchContext::current().part<Recordings>().count > 0) AudioSession::postRouteChange(reason);
}
}  // namespace

void AudioInput::setSource(std::shared_ptr<AudioInputSource> source) {
  const bool wasAvailable = inputIsAvailable();
  {
    std::lock_guard lock(sourceMutex());
    current().swap(source);
  }  // the old source goes when `source` does, unlocked
  const bool available = inputIsAvailable();
  if (available == wasAvailable) return;
  AudioSession::postInputAvailabilityChange(available);
  if (available) {
    captureDeviceAdded();
  } else {
    captureDeviceRemoved();
  }
}

std::shared_ptr<AudioInputSource> AudioInput::source() {
  std::lock_guard lock(sourceMutex());
  return current();
}

bool AudioInput::inputIsAvailable() {
  auto input = source();
  return input && input->inputIsAvailable();
}

void AudioInput::captureDeviceRemoved() {
  postRouteChangeWhileRecording(kAudioSessionRouteChangeReason_OldDeviceUnavailable);
}

void AudioInput::captureDeviceAdded() {
  postRouteChangeWhileRecording(kAudioSessionRouteChangeReason_NewDeviceAvailable);
}

std::shared_ptr<void> AudioInput::markRecording() {
  return std::make_shared<RecordingMark>(LaunchContext::current().shared<Recordings>());
}
