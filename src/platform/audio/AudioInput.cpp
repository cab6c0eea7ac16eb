#include "audio/AudioInput.h"
#include <mutex>
#include "audio/AudioSession.h"

namespace {
std::mutex& sourceMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<AudioInputSource>& current() {
  static std::shared_ptr<AudioInputSource> source;
  return source;
}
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
