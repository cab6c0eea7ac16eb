#include "audio/AudioInput.h"
#include <mutex>
#include "audio/AudioSession.h"
#include "foundation/LaunchContext.h"

namespace {
// This launch's input; none until the host gives one.
struct CurrentInput {
  std::mutex mutex;
  std::shared_ptr<AudioInputSource> source;
};
CurrentInput& input() { return LaunchContext::current().part<CurrentInput>(); }
std::mutex& sourceMutex() { return input().mutex; }
std::shared_ptr<AudioInputSource>& current() { return input().source; }
}  // namespace

void AudioInput::setSource(std::shared_ptr<AudioInputSource> source) {
  const bool wasAvailable = inputIsAvailable();
  {
    std::lock_guard lock(sourceMutex());
    current().swap(source);
  }  // the old source goes when `source` does, unlocked
  const bool available = inputIsAvailable();
  if (available != wasAvailable) AudioSession::postInputAvailabilityChange(available);
}

std::shared_ptr<AudioInputSource> AudioInput::source() {
  std::lock_guard lock(sourceMutex());
  return current();
}

bool AudioInput::inputIsAvailable() {
  auto input = source();
  return input && input->inputIsAvailable();
}
