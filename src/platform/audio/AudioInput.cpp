#include "audio/AudioInput.h"
#include <atomic>
#include <mutex>
#include "audio/AudioSession.h"
#include "foundation/LaunchContext.h"

namespace {
// This launch's input, none until the host gives one, and its queues that are recording.
struct CurrentInput {
  std::mutex mutex;
  std::shared_ptr<AudioInputSource> source;
  std::atomic<int> recordings{0};
};
CurrentInput& input() { return LaunchContext::current().part<CurrentInput>(); }
std::mutex& sourceMutex() { return input().mutex; }
std::shared_ptr<AudioInputSource>& current() { return input().source; }

struct RecordingMark {
  explicit RecordingMark(std::shared_ptr<CurrentInput> input) : of(std::move(input)) { ++of->recordings; }
  ~RecordingMark() { --of->recordings; }
  RecordingMark(const RecordingMark&) = delete;
  RecordingMark& operator=(const RecordingMark&) = delete;
  std::shared_ptr<CurrentInput> of;
};

void postRouteChangeWhileRecording(std::int32_t reason) {
  if (input().recordings > 0) AudioSession::postRouteChange(reason);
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
  return std::make_shared<RecordingMark>(LaunchContext::current().shared<CurrentInput>());
}
