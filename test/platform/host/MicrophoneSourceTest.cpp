#include "host/MicrophoneSource.h"
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>
#include "audio/AudioQueue.h"
#include "platform/audio/AudioFixture.h"
#include "support/TempDir.h"

namespace {
struct Captured {
  std::mutex mutex;
  std::vector<std::int16_t> samples;
  std::thread::id thread;

  static void callback(void* self, AudioQueueRef queue, AudioQueueBufferRef buffer, const AudioTimeStamp*,
                       std::uint32_t packets, const AudioStreamPacketDescription*) {
    auto* captured = static_cast<Captured*>(self);
    const auto* data = static_cast<const std::int16_t*>(buffer->mAudioData);
    std::lock_guard lock(captured->mutex);
    captured->samples.insert(captured->samples.end(), data, data + packets);
    captured->thread = std::this_thread::get_id();
    AudioQueueEnqueueBuffer(queue, buffer);
  }
};

using MicrophoneSourceTest = AudioFixture;
}  // namespace

// SDL's "disk" driver stands in for a sound card: it captures from a file of raw samples, in real time.
TEST_F(MicrophoneSourceTest, RecordsWhatTheCaptureDeviceHearsInRealTime) {
  TempDir dir;
  const std::string input = dir.file("mic.raw");
  {
    std::vector<std::int16_t> samples(800, 1000);
    std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(samples.data()), 1600);
  }
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
  auto microphone = std::make_shared<MicrophoneSource>();
  ASSERT_TRUE(microphone->inputIsAvailable());
  EXPECT_GT(microphone->hardwareSampleRate(), 0);
  EXPECT_GE(microphone->inputChannelCount(), 1u);
  AudioInput::setSource(microphone);

  Captured captured;
  const AudioStreamBasicDescription format = {
      8000, kAudioFormatLinearPCM, kLinearPCMFormatFlagIsSignedInteger | kLinearPCMFormatFlagIsPacked, 2, 1, 2, 1,
      16, 0};
  AudioQueueRef queue;
  ASSERT_EQ(AudioQueueNewInput(&format, Captured::callback, &captured, &queue), noErr);
  for (int i = 0; i < 3; ++i) {
    AudioQueueBufferRef buffer;
    ASSERT_EQ(AudioQueueAllocateBuffer(queue, 400, &buffer), noErr);  // 25 ms
    ASSERT_EQ(AudioQueueEnqueueBuffer(queue, buffer), noErr);
  }
  ASSERT_EQ(AudioQueueStart(queue), noErr);
  for (int waited = 0; waited < 500; ++waited) {  // the microphone does not wait for the virtual clock
    {
      std::lock_guard lock(captured.mutex);
      if (captured.samples.size() >= 1000) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(AudioQueueDispose(queue), noErr);
  AudioInput::setSource(nullptr);
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILEIN");

  ASSERT_GE(captured.samples.size(), 1000u);
  EXPECT_NE(captured.thread, std::this_thread::get_id());
  EXPECT_EQ(std::count(captured.samples.begin(), captured.samples.begin() + 800, 1000), 800);
  EXPECT_EQ(captured.samples[900], 0);  // the file has ended
}
