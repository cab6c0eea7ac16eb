#include "audio/AudioQueue.h"
#include <sndfile.h>
#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include "audio/FileAudioSource.h"
#include "platform/audio/AudioFixture.h"
#include "support/TempDir.h"

namespace {
AudioStreamBasicDescription pcm16(double rate, std::uint32_t channels) {
  return {rate, kAudioFormatLinearPCM, kLinearPCMFormatFlagIsSignedInteger | kLinearPCMFormatFlagIsPacked,
          2 * channels, 1, 2 * channels, channels, 16, 0};
}

// Records what the queue hands back, and gives each buffer back to it while `reenqueue` holds.
struct Deliveries {
  struct Delivery {
    std::thread::id thread;
    double sampleTime;
    std::uint32_t packets;
    std::uint32_t bytes;
    std::vector<std::int16_t> samples;
  };
  std::mutex mutex;
  std::vector<Delivery> list;
  bool reenqueue = true;

  static void callback(void* userData, AudioQueueRef queue, AudioQueueBufferRef buffer, const AudioTimeStamp* time,
                       std::uint32_t packets, const AudioStreamPacketDescription*) {
    auto* self = static_cast<Deliveries*>(userData);
    const auto* samples = static_cast<const std::int16_t*>(buffer->mAudioData);
    std::lock_guard lock(self->mutex);
    self->list.push_back({std::this_thread::get_id(), time->mSampleTime, packets, buffer->mAudioDataByteSize,
                          std::vector<std::int16_t>(samples, samples + buffer->mAudioDataByteSize / 2)});
    if (self->reenqueue) AudioQueueEnqueueBuffer(queue, buffer);
  }
  std::size_t count() {
    std::lock_guard lock(mutex);
    return list.size();
  }
};

class AudioQueueTest : public AudioFixture {
 protected:
  // A queue in `format` with `buffers` enqueued buffers of `bytes` each.
  AudioQueueRef makeQueue(const AudioStreamBasicDescription& format, int buffers, std::uint32_t bytes) {
    AudioQueueRef queue;
    EXPECT_EQ(AudioQueueNewInput(&format, Deliveries::callback, &deliveries, &queue), noErr);
    for (int i = 0; i < buffers; ++i) {
      AudioQueueBufferRef buffer = nullptr;
      EXPECT_EQ(AudioQueueAllocateBuffer(queue, bytes, &buffer), noErr);
      EXPECT_EQ(AudioQueueEnqueueBuffer(queue, buffer), noErr);
    }
    return queue;
  }

  std::vector<AudioQueueLevelMeterState> levels(const AudioQueueRef& queue, std::uint32_t channels) {
    std::vector<AudioQueueLevelMeterState> result(channels);
    std::uint32_t size = channels * sizeof(AudioQueueLevelMeterState);
    EXPECT_EQ(AudioQueueGetProperty(queue, kAudioQueueProperty_CurrentLevelMeterDB, result.data(), &size), noErr);
    result.resize(size / sizeof(AudioQueueLevelMeterState));
    return result;
  }

  void enableMetering(const AudioQueueRef& queue) {
    const std::uint32_t on = 1;
    ASSERT_EQ(AudioQueueSetProperty(queue, kAudioQueueProperty_EnableLevelMetering, &on, sizeof(on)), noErr);
  }

  Deliveries deliveries;
};
}  // namespace

TEST_F(AudioQueueTest, DeliversEachBufferOnItsOwnThreadWhenTheClockPassesTheChunkThatFillsIt) {
  useTone(8000, 1, -6);
  ASSERT_EQ(AudioInputSource::madeUpChunkFrames(8000), 128u);  // 16 ms
  auto queue = makeQueue(pcm16(8000, 1), 3, 8000);  // half a second each
  ASSERT_EQ(AudioQueueStart(queue), noErr);
  loop.advance(0.511);  // 31 chunks: 3968 frames
  EXPECT_EQ(deliveries.count(), 0u);
  loop.advance(0.001);  // the 32nd fills the buffer and begins the next one
  ASSERT_EQ(deliveries.count(), 1u);
  loop.advance(1.5);  // the two other buffers, then the first one given back
  ASSERT_EQ(deliveries.count(), 4u);
  for (std::size_t i = 0; i < deliveries.list.size(); ++i) {
    const auto& d = deliveries.list[i];
    EXPECT_NE(d.thread, std::this_thread::get_id());
    EXPECT_EQ(d.sampleTime, 4000.0 * i);
    EXPECT_EQ(d.packets, 4000u);
    EXPECT_EQ(d.bytes, 8000u);
  }
  loop.advance(0.04);
  // At 2.052 s, 128 chunks: the stop hands over the 384 frames in the fifth buffer, then nothing comes.
  EXPECT_EQ(AudioQueueStop(queue), noErr);
  ASSERT_EQ(deliveries.count(), 5u);
  EXPECT_EQ(deliveries.list[4].sampleTime, 16000.0);
  EXPECT_EQ(deliveries.list[4].packets, 384u);
  EXPECT_EQ(deliveries.list[4].bytes, 768u);
  loop.advance(10);
  EXPECT_EQ(deliveries.count(), 5u);
  EXPECT_EQ(loop.pendingTaskCount(), 0u);
  EXPECT_EQ(AudioQueueDispose(queue), noErr);
}

TEST_F(AudioQueueTest, TheLevelIsTheLatestChunksWhateverTheBufferSize) {
  auto source = useTone(44100, 1, -6);
  auto queue = makeQueue(pcm16(44100, 1), 3, 44100 * 2);  // one second each
  enableMetering(queue);
  ASSERT_EQ(AudioQueueStart(queue), noErr);
  const double chunk = 1024 / 44100.0;
  loop.advance(chunk * 0.9);
  EXPECT_EQ(levels(queue, 1)[0].mPeakPower, -120.0f);  // nothing has arrived yet
  loop.advance(chunk * 0.2);
  EXPECT_NEAR(levels(queue, 1)[0].mPeakPower, -6.0, 0.01);
  loop.advance(0.3);
  source->setSilent();
  loop.advance(chunk);
  EXPECT_EQ(levels(queue, 1)[0].mPeakPower, -120.0f);  // the chunk after, not the next second
  EXPECT_EQ(deliveries.count(), 0u);
  AudioQueueDispose(queue);
}

TEST_F(AudioQueueTest, MetersTheAverageAndPeakPowerOfEachChannel) {
  auto source = useTone(44100, 2, -6);
  source->setLevel(1, -20);
  auto queue = makeQueue(pcm16(44100, 2), 3, 44100 * 4);
  std::uint32_t size = 16;
  AudioQueueLevelMeterState state[2];
  EXPECT_EQ(AudioQueueGetProperty(queue, kAudioQueueProperty_CurrentLevelMeterDB, state, &size),
            kAudioQueueErr_InvalidProperty);  // metering is off
  enableMetering(queue);
  ASSERT_EQ(AudioQueueStart(queue), noErr);
  auto before = levels(queue, 2);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].mPeakPower, -120.0f);
  EXPECT_EQ(before[1].mAveragePower, -120.0f);

  loop.advance(1.0);
  auto measured = levels(queue, 2);
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_NEAR(measured[0].mPeakPower, -6.0, 0.01);
  // A sine's RMS is 3.01 dB below its peak (nearly, over a chunk of 23.2 periods).
  EXPECT_NEAR(measured[0].mAveragePower, -9.01, 0.02);
  EXPECT_NEAR(measured[1].mPeakPower, -20.0, 0.01);
  EXPECT_NEAR(measured[1].mAveragePower, -23.01, 0.02);
  EXPECT_EQ(levels(queue, 1).size(), 1u);  // as many channels as the size holds

  source->setSilent();
  loop.advance(1.0);
  measured = levels(queue, 2);
  EXPECT_EQ(measured[0].mPeakPower, -120.0f);
  EXPECT_EQ(measured[1].mAveragePower, -120.0f);
  AudioQueueDispose(queue);
}

TEST_F(AudioQueueTest, AFileSourcePlaysTheFileFromTheStartOfEveryRecordingThenSilence) {
  TempDir dir;
  const std::string path = dir.file("input.wav");
  SF_INFO info{0, 8000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0};
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  std::vector<short> written(1000, 1000);
  sf_writef_short(file, written.data(), 1000);
  sf_close(file);
  auto source = FileAudioSource::open(path);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->hardwareSampleRate(), 8000);
  EXPECT_EQ(source->inputChannelCount(), 1u);
  EXPECT_EQ(FileAudioSource::open(dir.file("missing.wav")), nullptr);
  AudioInput::setSource(source);

  deliveries.reenqueue = false;
  for (int run = 0; run < 2; ++run) {
    auto queue = makeQueue(pcm16(8000, 1), 2, 3000);  // 1500 frames each
    ASSERT_EQ(AudioQueueStart(queue), noErr);
    loop.advance(1.0);
    AudioQueueDispose(queue);
  }
  ASSERT_EQ(deliveries.count(), 4u);
  for (int run = 0; run < 2; ++run) {
    const auto& first = deliveries.list[2 * run].samples;
    const auto& second = deliveries.list[2 * run + 1].samples;
    EXPECT_EQ(std::count(first.begin(), first.end(), 1000), 1000);
    EXPECT_EQ(std::count(first.begin() + 1000, first.end(), 0), 500);
    EXPECT_EQ(std::count(second.begin(), second.end(), 0), 1500);
  }
}

TEST_F(AudioQueueTest, ReportsItsFormatAndNoMagicCookie) {
  useTone(22050, 2, -6);
  const auto format = pcm16(22050, 2);
  auto queue = makeQueue(format, 0, 0);
  AudioStreamBasicDescription read{};
  std::uint32_t size = sizeof(read);
  ASSERT_EQ(AudioQueueGetProperty(queue, kAudioQueueProperty_StreamDescription, &read, &size), noErr);
  EXPECT_EQ(std::memcmp(&read, &format, sizeof(format)), 0);
  size = 39;
  EXPECT_EQ(AudioQueueGetProperty(queue, kAudioQueueProperty_StreamDescription, &read, &size),
            kAudioQueueErr_InvalidPropertySize);
  std::uint32_t packetSize = 0;
  size = 4;
  ASSERT_EQ(AudioQueueGetProperty(queue, kAudioQueueProperty_MaximumOutputPacketSize, &packetSize, &size), noErr);
  EXPECT_EQ(packetSize, 4u);
  ASSERT_EQ(AudioQueueGetPropertySize(queue, kAudioQueueProperty_MagicCookie, &size), noErr);
  EXPECT_EQ(size, 0u);
}

TEST_F(AudioQueueTest, RefusesWhatItCannotDo) {
  AudioQueueRef queue;
  auto bigEndian = pcm16(8000, 1);
  bigEndian.mFormatFlags |= kLinearPCMFormatFlagIsBigEndian;
  for (const auto& format : {pcm16(8000, 0), bigEndian}) {
    EXPECT_EQ(AudioQueueNewInput(&format, Deliveries::callback, &deliveries, &queue),
              kAudioFormatUnsupportedDataFormatError);
  }
  EXPECT_EQ(queue, nullptr);
  EXPECT_EQ(AudioQueueStart(queue), kAudio_ParamError);

  queue = makeQueue(pcm16(8000, 1), 1, 100);
  AudioQueueBufferRef buffer = nullptr;
  EXPECT_EQ(AudioQueueAllocateBuffer(queue, 0, &buffer), kAudio_ParamError);
  ASSERT_EQ(AudioQueueAllocateBuffer(queue, 100, &buffer), noErr);
  ASSERT_EQ(AudioQueueEnqueueBuffer(queue, buffer), noErr);
  EXPECT_EQ(AudioQueueEnqueueBuffer(queue, buffer), kAudioQueueErr_BufferInQueue);
  auto other = makeQueue(pcm16(8000, 1), 0, 0);
  EXPECT_EQ(AudioQueueEnqueueBuffer(other, buffer), kAudioQueueErr_InvalidBuffer);

  EXPECT_EQ(AudioQueueStart(queue), kAudioQueueErr_CannotStart);  // no input
  AudioInput::setSource(std::make_shared<RefusingSource>());
  EXPECT_EQ(AudioQueueStart(queue), kAudioQueueErr_CannotStart);

  ASSERT_EQ(AudioQueueDispose(queue), noErr);
  std::uint32_t on = 1;
  EXPECT_EQ(AudioQueueStart(queue), kAudio_ParamError);
  EXPECT_EQ(AudioQueueStop(queue), kAudio_ParamError);
  EXPECT_EQ(AudioQueueSetProperty(queue, kAudioQueueProperty_EnableLevelMetering, &on, 4), kAudio_ParamError);
  EXPECT_EQ(AudioQueueDispose(queue), kAudio_ParamError);
}
