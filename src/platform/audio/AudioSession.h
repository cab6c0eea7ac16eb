// The application's audio session: initialisation with an interruption listener, the category,
// property listeners (route change, input availability), the hardware's sample rate and input
// channel count, activation. Listeners are called on the main run loop. The hosts post route
// changes and interruptions through the AudioSession class.
#pragma once
#include <cstdint>
#include "audio/CoreAudioTypes.h"

using AudioSessionPropertyID = std::uint32_t;
using AudioSessionInterruptionListener = void (*)(void* clientData, std::uint32_t interruptionState);
// For a route change, `data` points at a PropertyList dictionary (size sizeof(PropertyList)) whose
// kAudioSession_AudioRouteChangeKey_Reason holds the reason; for input availability at a 32-bit
// value, non-zero when input is available (size 4).
using AudioSessionPropertyListener = void (*)(void* clientData, AudioSessionPropertyID property, std::uint32_t dataSize,
                                              const void* data);

constexpr AudioSessionPropertyID kAudioSessionProperty_AudioCategory = fourCC("acat");
constexpr AudioSessionPropertyID kAudioSessionProperty_AudioRouteChange = fourCC("roch");
constexpr AudioSessionPropertyID kAudioSessionProperty_AudioInputAvailable = fourCC("aiav");
constexpr AudioSessionPropertyID kAudioSessionProperty_CurrentHardwareSampleRate = fourCC("chsr");
constexpr AudioSessionPropertyID kAudioSessionProperty_CurrentHardwareInputNumberChannels = fourCC("chic");

constexpr std::uint32_t kAudioSessionCategory_SoloAmbientSound = fourCC("solo");
constexpr std::uint32_t kAudioSessionCategory_PlayAndRecord = fourCC("plar");

constexpr std::uint32_t kAudioSessionEndInterruption = 0;
constexpr std::uint32_t kAudioSessionBeginInterruption = 1;

constexpr const char* kAudioSession_AudioRouteChangeKey_Reason = "OutputDeviceDidChange_Reason";
constexpr std::int32_t kAudioSessionRouteChangeReason_Unknown = 0;
constexpr std::int32_t kAudioSessionRouteChangeReason_NewDeviceAvailable = 1;
constexpr std::int32_t kAudioSessionRouteChangeReason_OldDeviceUnavailable = 2;
constexpr std::int32_t kAudioSessionRouteChangeReason_CategoryChange = 3;

constexpr OSStatus kAudioSessionNotInitialized = static_cast<OSStatus>(fourCC("!ini"));
constexpr OSStatus kAudioSessionAlreadyInitialized = static_cast<OSStatus>(fourCC("init"));
constexpr OSStatus kAudioSessionUnsupportedPropertyError = static_cast<OSStatus>(fourCC("pty?"));
constexpr OSStatus kAudioSessionBadPropertySizeError = static_cast<OSStatus>(fourCC("!siz"));

// Once per process (kAudioSessionAlreadyInitialized after that).
OSStatus AudioSessionInitialize(AudioSessionInterruptionListener listener, void* clientData);
// Settable: the category (4 bytes).
OSStatus AudioSessionSetProperty(AudioSessionPropertyID property, std::uint32_t dataSize, const void* data);
// Readable: the category (4 bytes), input availability (4), sample rate (a double, 8), input
// channel count (4). `ioDataSize` must be the value's size.
OSStatus AudioSessionGetProperty(AudioSessionPropertyID property, std::uint32_t* ioDataSize, void* data);
// Listenable: route change and input availability.
OSStatus AudioSessionAddPropertyListener(AudioSessionPropertyID property, AudioSessionPropertyListener listener,
                                         void* clientData);
OSStatus AudioSessionSetActive(bool active);

class AudioSession {
 public:
  // Any thread: the listeners hear of it on the main run loop.
  static void postRouteChange(std::int32_t reason);
  static void beginInterruption();
  static void endInterruption();
  static void postInputAvailabilityChange(bool available);

  // A new launch: not initialised, no listeners, the default category, inactive.
  static void reset();
  static bool isActive();
};
