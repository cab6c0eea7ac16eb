#include "audio/AudioSession.h"
#include <gtest/gtest.h>
#include <thread>
#include "audio/AVAudioSession.h"
#include "audio/AudioQueue.h"
#include "foundation/PropertyList.h"
#include "platform/audio/AudioFixture.h"

namespace {
struct Heard {
  std::vector<std::string> events;

  static void interruption(void* self, std::uint32_t state) {
    static_cast<Heard*>(self)->events.push_back("interruption " + std::to_string(state));
  }
  static void property(void* self, AudioSessionPropertyID id, std::uint32_t size, const void* data) {
    auto& events = static_cast<Heard*>(self)->events;
    if (id == kAudioSessionProperty_AudioRouteChange) {
      ASSERT_EQ(size, sizeof(PropertyList));
      const auto* reason = static_cast<const PropertyList*>(data)->objectForKey("OutputDeviceDidChange_Reason");
      events.push_back("route " + std::to_string(reason ? reason->intValue() : -1));
    } else if (id == kAudioSessionProperty_AudioInputAvailable) {
      ASSERT_EQ(size, 4u);
      events.push_back("input " + std::to_string(*static_cast<const std::uint32_t*>(data)));
    }
  }
};

template <class T>
OSStatus read(AudioSessionPropertyID id, T& value) {
  std::uint32_t size = sizeof(T);
  return AudioSessionGetProperty(id, &size, &value);
}

using AudioSessionTest = AudioFixture;
}  // namespace

TEST_F(AudioSessionTest, WorksOnlyOnceInitialisedAndInitialisesOnce) {
  std::uint32_t value = 0;
  EXPECT_EQ(read(kAudioSessionProperty_AudioInputAvailable, value), kAudioSessionNotInitialized);
  const std::uint32_t category = kAudioSessionCategory_PlayAndRecord;
  EXPECT_EQ(AudioSessionSetProperty(kAudioSessionProperty_AudioCategory, 4, &category), kAudioSessionNotInitialized);
  EXPECT_EQ(AudioSessionSetActive(true), kAudioSessionNotInitialized);
  EXPECT_EQ(AudioSessionAddPropertyListener(kAudioSessionProperty_AudioRouteChange, Heard::property, nullptr),
            kAudioSessionNotInitialized);

  Heard heard;
  ASSERT_EQ(AudioSessionInitialize(Heard::interruption, &heard), noErr);
  EXPECT_EQ(AudioSessionInitialize(Heard::interruption, &heard), kAudioSessionAlreadyInitialized);
  ASSERT_EQ(read(kAudioSessionProperty_AudioCategory, value), noErr);
  EXPECT_EQ(value, kAudioSessionCategory_SoloAmbientSound);
  ASSERT_EQ(AudioSessionSetProperty(kAudioSessionProperty_AudioCategory, 4, &category), noErr);
  ASSERT_EQ(read(kAudioSessionProperty_AudioCategory, value), noErr);
  EXPECT_EQ(value, kAudioSessionCategory_PlayAndRecord);
  EXPECT_FALSE(AudioSession::isActive());
  ASSERT_EQ(AudioSessionSetActive(true), noErr);
  EXPECT_TRUE(AudioSession::isActive());

  double rate = 0;
  EXPECT_EQ(read(kAudioSessionProperty_CurrentHardwareSampleRate, value), kAudioSessionBadPropertySizeError);
  EXPECT_EQ(read(fourCC("xxxx"), rate), kAudioSessionUnsupportedPropertyError);
  EXPECT_EQ(AudioSessionSetProperty(kAudioSessionProperty_AudioInputAvailable, 4, &category),
            kAudioSessionUnsupportedPropertyError);
}

TEST_F(AudioSessionTest, ReportsTheInputSourceAsTheHardware) {
  ASSERT_EQ(AudioSessionInitialize(nullptr, nullptr), noErr);
  struct Case {
    std::shared_ptr<AudioInputSource> source;
    std::uint32_t available;
    double rate;
    std::uint32_t channels;
  };
  for (const auto& c : {Case{nullptr, 0, 44100, 0}, Case{SyntheticAudioSource::make(22050, 2), 1, 22050, 2},
                        Case{SyntheticAudioSource::make(8000, 1), 1, 8000, 1}}) {
    AudioInput::setSource(c.source);
    std::uint32_t available = 9, channels = 9;
    double rate = 0;
    ASSERT_EQ(read(kAudioSessionProperty_AudioInputAvailable, available), noErr);
    ASSERT_EQ(read(kAudioSessionProperty_CurrentHardwareSampleRate, rate), noErr);
    ASSERT_EQ(read(kAudioSessionProperty_CurrentHardwareInputNumberChannels, channels), noErr);
    EXPECT_EQ(available, c.available);
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(channels, c.channels);
    EXPECT_EQ(AVAudioSession::sharedInstance().inputIsAvailable(), c.available != 0);
  }
}

TEST_F(AudioSessionTest, TellsItsListenersOnTheMainRunLoop) {
  Heard heard;
  ASSERT_EQ(AudioSessionInitialize(Heard::interruption, &heard), noErr);
  ASSERT_EQ(AudioSessionAddPropertyListener(kAudioSessionProperty_AudioRouteChange, Heard::property, &heard), noErr);
  ASSERT_EQ(AudioSessionAddPropertyListener(kAudioSessionProperty_AudioInputAvailable, Heard::property, &heard),
            noErr);
  std::thread([] {
    AudioSession::postRouteChange(kAudioSessionRouteChangeReason_OldDeviceUnavailable);
    AudioSession::beginInterruption();
  }).join();
  AudioSession::postRouteChange(kAudioSessionRouteChangeReason_CategoryChange);
  AudioSession::endInterruption();
  AudioInput::setSource(SyntheticAudioSource::make());
  AudioInput::setSource(SyntheticAudioSource::make());  // still available: nothing to tell
  AudioInput::setSource(nullptr);
  EXPECT_TRUE(heard.events.empty());
  loop.runDue();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"route 2", "interruption 1", "route 3", "interruption 0",
                                                    "input 1", "input 0"}));
}

TEST_F(AudioSessionTest, ACaptureDeviceThatGoesOrComesIsARouteChangeOnlyWhileRecording) {
  Heard heard;
  ASSERT_EQ(AudioSessionInitialize(Heard::interruption, &heard), noErr);
  ASSERT_EQ(AudioSessionAddPropertyListener(kAudioSessionProperty_AudioRouteChange, Heard::property, &heard), noErr);
  // Nothing records: nothing to stop, so no route change.
  AudioInput::captureDeviceRemoved();
  AudioInput::captureDeviceAdded();
  useTone(8000, 1, -6);
  AudioInput::setSource(nullptr);
  loop.runDue();
  EXPECT_TRUE(heard.events.empty());

  useTone(8000, 1, -6);
  const AudioStreamBasicDescription format = {
      8000, kAudioFormatLinearPCM, kLinearPCMFormatFlagIsSignedInteger | kLinearPCMFormatFlagIsPacked, 2, 1, 2, 1,
      16, 0};
  AudioQueueRef queue;
  ASSERT_EQ(AudioQueueNewInput(&format, [](void*, AudioQueueRef, AudioQueueBufferRef, const AudioTimeStamp*,
                                           std::uint32_t, const AudioStreamPacketDescription*) {},
                               nullptr, &queue),
            noErr);
  ASSERT_EQ(AudioQueueStart(queue), noErr);
  AudioInput::setSource(nullptr);                     // `mic off`
  AudioInput::setSource(SyntheticAudioSource::make());  // `mic DB` brings one back
  AudioInput::captureDeviceRemoved();                 // the window's SDL events
  AudioInput::captureDeviceAdded();
  loop.runDue();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"route 2", "route 1", "route 2", "route 1"}));

  ASSERT_EQ(AudioQueueDispose(queue), noErr);
  AudioInput::setSource(nullptr);
  AudioInput::captureDeviceAdded();
  loop.runDue();
  EXPECT_EQ(heard.events.size(), 4u);
}
