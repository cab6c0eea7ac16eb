#include "audio/AudioSession.h"
#include <cstring>
#include <mutex>
#include <vector>
#include "audio/AudioInput.h"
#include "foundation/LaunchContext.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"

namespace {
// What the hardware reports when no input source is set.
constexpr double kDefaultSampleRate = 44100;

struct PropertyListenerEntry {
  AudioSessionPropertyID property;
  AudioSessionPropertyListener listener;
  void* clientData;
};

struct SessionState {
  std::mutex mutex;
  bool initialized = false;
  AudioSessionInterruptionListener interruptionListener = nullptr;
  void* interruptionClientData = nullptr;
  std::uint32_t category = kAudioSessionCategory_SoloAmbientSound;
  bool active = false;
  std::vector<PropertyListenerEntry> listeners;
};

SessionState& state() { return LaunchContext::current().part<SessionState>(); }
std::mutex& sessionMutex() { return state().mutex; }

template <class T>
OSStatus copyOut(const T& value, std::uint32_t* ioDataSize, void* data) {
  if (!ioDataSize || !data) return kAudio_ParamError;
  if (*ioDataSize != sizeof(T)) return kAudioSessionBadPropertySizeError;
  std::memcpy(data, &value, sizeof(T));
  return noErr;
}

void postPropertyChange(AudioSessionPropertyID property, std::uint32_t dataSize, std::shared_ptr<const void> data) {
  RunLoop::main().post([property, dataSize, data] {
    std::vector<PropertyListenerEntry> targets;
    {
      std::lock_guard lock(sessionMutex());
      for (const auto& entry : state().listeners) {
        if (entry.property == property) targets.push_back(entry);
      }
    }
    for (const auto& entry : targets) entry.listener(entry.clientData, property, dataSize, data.get());
  });
}

void postInterruption(std::uint32_t interruptionState) {
  RunLoop::main().post([interruptionState] {
    AudioSessionInterruptionListener listener;
    void* clientData;
    {
      std::lock_guard lock(sessionMutex());
      listener = state().interruptionListener;
      clientData = state().interruptionClientData;
    }
    if (listener) listener(clientData, interruptionState);
  });
}
}  // namespace

OSStatus AudioSessionInitialize(AudioSessionInterruptionListener listener, void* clientData) {
  std::lock_guard lock(sessionMutex());
  auto& s = state();
  if (s.initialized) return kAudioSessionAlreadyInitialized;
  s.initialized = true;
  s.interruptionListener = listener;
  s.interruptionClientData = clientData;
  return noErr;
}

OSStatus AudioSessionSetProperty(AudioSessionPropertyID property, std::uint32_t dataSize, const void* data) {
  std::lock_guard lock(sessionMutex());
  auto& s = state();
  if (!s.initialized) return kAudioSessionNotInitialized;
  if (property != kAudioSessionProperty_AudioCategory) return kAudioSessionUnsupportedPropertyError;
  if (!data) return kAudio_ParamError;
  if (dataSize != sizeof(std::uint32_t)) return kAudioSessionBadPropertySizeError;
  std::memcpy(&s.category, data, sizeof(std::uint32_t));
  return noErr;
}

OSStatus AudioSessionGetProperty(AudioSessionPropertyID property, std::uint32_t* ioDataSize, void* data) {
  {
    std::lock_guard lock(sessionMutex());
    if (!state().initialized) return kAudioSessionNotInitialized;
    if (property == kAudioSessionProperty_AudioCategory) return copyOut(state().category, ioDataSize, data);
  }
  const auto input = AudioInput::source();
  switch (property) {
    case kAudioSessionProperty_AudioInputAvailable:
      return copyOut(std::uint32_t{input && input->inputIsAvailable()}, ioDataSize, data);
    case kAudioSessionProperty_CurrentHardwareSampleRate:
      return copyOut(input ? input->hardwareSampleRate() : kDefaultSampleRate, ioDataSize, data);
    case kAudioSessionProperty_CurrentHardwareInputNumberChannels:
      return copyOut(input ? input->inputChannelCount() : std::uint32_t{0}, ioDataSize, data);
    default:
      return kAudioSessionUnsupportedPropertyError;
  }
}

OSStatus AudioSessionAddPropertyListener(AudioSessionPropertyID property, AudioSessionPropertyListener listener,
                                         void* clientData) {
  std::lock_guard lock(sessionMutex());
  auto& s = state();
  if (!s.initialized) return kAudioSessionNotInitialized;
  if (property != kAudioSessionProperty_AudioRouteChange && property != kAudioSessionProperty_AudioInputAvailable) {
    return kAudioSessionUnsupportedPropertyError;
  }
  if (!listener) return kAudio_ParamError;
  s.listeners.push_back({property, listener, clientData});
  return noErr;
}

OSStatus AudioSessionSetActive(bool active) {
  std::lock_guard lock(sessionMutex());
  if (!state().initialized) return kAudioSessionNotInitialized;
  state().active = active;
  return noErr;
}

void AudioSession::postRouteChange(std::int32_t reason) {
  auto change = std::make_shared<PropertyList>();
  change->setObjectForKey(reason, kAudioSession_AudioRouteChangeKey_Reason);
  postPropertyChange(kAudioSessionProperty_AudioRouteChange, sizeof(PropertyList), change);
}

void AudioSession::beginInterruption() { postInterruption(kAudioSessionBeginInterruption); }

void AudioSession::endInterruption() { postInterruption(kAudioSessionEndInterruption); }

void AudioSession::postInputAvailabilityChange(bool available) {
  postPropertyChange(kAudioSessionProperty_AudioInputAvailable, sizeof(std::uint32_t),
                     std::make_shared<const std::uint32_t>(available));
}

bool AudioSession::isActive() {
  std::lock_guard lock(sessionMutex());
  return state().active;
}
