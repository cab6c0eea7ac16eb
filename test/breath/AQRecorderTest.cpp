#include "breath/AQRecorder.h"
#include <sndfile.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include "AudioViews/MeterTable.h"
#include "foundation/AppHome.h"
#include "foundation/LaunchContext.h"
#include "platform/audio/AudioFixture.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

namespace {
struct RecordedFile {
  int format = 0;
  int sampleRate = 0;
  int channels = 0;
  sf_count_t frames = -1;
};

class AQRecorderTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    ASSERT_TRUE(AppHome::setUp(home.path()));
    ASSERT_EQ(AudioSessionInitialize(nullptr, nullptr), noErr);
  }

  std::string recordedPath() const { return AppHome::temporaryDirectory() + "/recordedFile.caf"; }

  RecordedFile readBack() const {
    RecordedFile result;
    SF_INFO info{};
    SNDFILE* file = sf_open(recordedPath().c_str(), SFM_READ, &info);
    if (!file) return result;
    sf_close(file);
    return {info.format, info.samplerate, info.channels, info.frames};
  }

  // The file holds every frame up to the stop, to within the one chunk still on its way.
  void expectLength(double seconds, double rate) const {
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    const auto chunk = static_cast<sf_count_t>(AudioInputSource::madeUpChunkFrames(rate));
    const auto recorded = readBack().frames;
    EXPECT_LE(recorded, frames) << seconds << " s";
    EXPECT_GT(recorded, frames - chunk) << seconds << " s";
  }

  TempDir home;
};
}  // namespace

TEST_F(AQRecorderTest, RecordsTheHardwareFormatIntoACafFile) {
  struct Case {
    double rate;
    std::uint32_t channels;
  };
  for (const auto& c : {Case{8000, 1}, Case{44100, 2}, Case{22050, 1}}) {
    SCOPED_TRACE(c.rate);
    useTone(c.rate, c.channels, -6);
    AQRecorder recorder;
    recorder.StartRecord("recordedFile.caf");
    ASSERT_TRUE(recorder.isRunning);
    const auto& f = recorder.recordFormat;
    EXPECT_EQ(f.mSampleRate, c.rate);
    EXPECT_EQ(f.mFormatID, kAudioFormatLinearPCM);
    EXPECT_EQ(f.mFormatFlags, 12u);
    EXPECT_EQ(f.mBitsPerChannel, 16u);
    EXPECT_EQ(f.mChannelsPerFrame, c.channels);
    EXPECT_EQ(f.mBytesPerFrame, 2 * c.channels);
    EXPECT_EQ(f.mBytesPerPacket, 2 * c.channels);
    EXPECT_EQ(f.mFramesPerPacket, 1u);
    EXPECT_EQ(f.mReserved, 0u);
    loop.advance(2.5);  // two full one-second buffers and half of the third
    recorder.StopRecord();
    EXPECT_FALSE(recorder.isRunning);
    const auto file = readBack();
    EXPECT_EQ(file.format, SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE);
    EXPECT_EQ(file.sampleRate, c.rate);
    EXPECT_EQ(file.channels, static_cast<int>(c.channels));
    expectLength(2.5, c.rate);
  }
  EXPECT_TRUE(console().empty());
}

TEST_F(AQRecorderTest, ANewRecordingReplacesTheFileFromPacketZeroAndStopEndsTheCallbacks) {
  useTone(8000, 1, -20);
  AQRecorder recorder;
  recorder.StartRecord("recordedFile.caf");
  loop.advance(3.5);
  recorder.StopRecord();
  expectLength(3.5, 8000);

  recorder.StartRecord("recordedFile.caf");
  loop.advance(1.5);
  recorder.StopRecord();
  loop.advance(10);  // nothing comes after the stop
  expectLength(1.5, 8000);  // a packet index that went on from the first recording would leave a gap
  EXPECT_EQ(loop.pendingTaskCount(), 0u);
  EXPECT_EQ(AudioQueueStart(recorder.queue), kAudio_ParamError);  // disposed of
  EXPECT_TRUE(console().empty());
}

TEST_F(AQRecorderTest, TheStopWritesTheLastPartlyFilledBufferSoNoSecondIsCutShort) {
  useTone(44100, 1, -6);
  for (const double seconds : {0.6, 2.9, 3.5}) {
    AQRecorder recorder;
    recorder.StartRecord("recordedFile.caf");
    loop.advance(seconds);
    recorder.StopRecord();
    expectLength(seconds, 44100);
    // The end is the tone, not a buffer's untouched rest.
    SF_INFO info{};
    SNDFILE* file = sf_open(recordedPath().c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    std::vector<short> tail(441);
    sf_seek(file, info.frames - 441, SEEK_SET);
    ASSERT_EQ(sf_readf_short(file, tail.data(), 441), 441);
    sf_close(file);
    EXPECT_GT(*std::max_element(tail.begin(), tail.end()), 16000) << seconds << " s";  // -6 dBFS
  }
  EXPECT_TRUE(console().empty());
}

TEST_F(AQRecorderTest, MeteringTheRecordersQueueReadsTheToneLevel) {
  useTone(44100, 1, -6);
  AQRecorder recorder;
  recorder.StartRecord("recordedFile.caf");
  const std::uint32_t on = 1;
  ASSERT_EQ(AudioQueueSetProperty(recorder.queue, kAudioQueueProperty_EnableLevelMetering, &on, 4), noErr);
  loop.advance(0.03);  // the first chunk
  AudioQueueLevelMeterState level{};
  std::uint32_t size = sizeof(level);
  ASSERT_EQ(AudioQueueGetProperty(recorder.queue, kAudioQueueProperty_CurrentLevelMeterDB, &level, &size), noErr);
  EXPECT_NEAR(level.mPeakPower, -6.0, 0.01);
  EXPECT_NEAR(MeterTable(-80, 400, 2.0).ValueAt(level.mPeakPower), 0.7155f, 0.00005);
  recorder.StopRecord();
}

TEST_F(AQRecorderTest, AFailingStartPrintsTheErrorAndLeavesWhatWasMade) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* line;
    bool queueMade;
    bool running;
  };
  const Case cases[] = {
      // First: a new launch, whose session is initialised once for the cases after it.
      {"session not initialised", [this] {
         LaunchContext::begin();
         AudioFixture::SetUp();
       },
       "Error: couldn't get hardware sample rate ('!ini')", false, false},
      {"no input", [] { AudioInput::setSource(nullptr); }, "Error: AudioQueueNewInput failed ('fmt?')",
       false, false},
      {"no temporary folder",
       [] { std::filesystem::remove_all(AppHome::temporaryDirectory()); },
       "Error: AudioFileCreateWithURL failed (-43)", true, false},
      {"input refuses to start", [] { AudioInput::setSource(std::make_shared<RefusingSource>()); },
       "Error: AudioQueueStart failed (-66681)", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases[0]) AudioSessionInitialize(nullptr, nullptr);
    ASSERT_TRUE(AppHome::setUp(home.path()));
    useTone(8000, 1, -6);
    c.arrange();
    const std::size_t printed = console().size();
    AQRecorder recorder;
    recorder.StartRecord("recordedFile.caf");
    auto lines = console();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + printed, lines.end()), std::vector<std::string>{c.line});
    EXPECT_EQ(recorder.queue != nullptr, c.queueMade);
    EXPECT_EQ(recorder.isRunning, c.running);
    if (recorder.isRunning) {
      recorder.StopRecord();  // a queue that never started stops quietly
      EXPECT_FALSE(recorder.isRunning);
      EXPECT_EQ(console().size(), printed + 1);
    }
  }
}

TEST_F(AQRecorderTest, TheCallbackGivesBuffersBackOnlyWhileRecording) {
  useTone(8000, 1, -6);
  AQRecorder recorder;
  recorder.StartRecord("recordedFile.caf");
  AudioQueueBufferRef extra = nullptr;
  ASSERT_EQ(AudioQueueAllocateBuffer(recorder.queue, 16, &extra), noErr);
  AQRecorder::MyInputBufferHandler(&recorder, recorder.queue, extra, nullptr, 0, nullptr);
  EXPECT_EQ(AudioQueueEnqueueBuffer(recorder.queue, extra), kAudioQueueErr_BufferInQueue);  // given back

  AudioQueueBufferRef another = nullptr;
  ASSERT_EQ(AudioQueueAllocateBuffer(recorder.queue, 16, &another), noErr);
  recorder.isRunning = false;  // as StopRecord's first step
  AQRecorder::MyInputBufferHandler(&recorder, recorder.queue, another, nullptr, 0, nullptr);
  EXPECT_EQ(AudioQueueEnqueueBuffer(recorder.queue, another), noErr);  // it was not
  recorder.StopRecord();
  EXPECT_TRUE(console().empty());
}

TEST_F(AQRecorderTest, ARecordingThatCannotBeWrittenWholeLeavesTheLastOne) {
  useTone(8000, 1, -20);
  AQRecorder recorder;
  recorder.StartRecord("recordedFile.caf");
  loop.advance(2.5);
  recorder.StopRecord();
  expectLength(2.5, 8000);
  const auto whole = readBack().frames;
  {
    FullDisk full(4096);
    recorder.StartRecord("recordedFile.caf");
    loop.advance(3.5);
    recorder.StopRecord();
  }
  EXPECT_EQ(readBack().frames, whole);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(AppHome::temporaryDirectory()), {}), 1);
}
