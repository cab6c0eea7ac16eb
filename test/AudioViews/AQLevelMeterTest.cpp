// The meter group on a recorder's queue: metering thirty times a second, the shared peak, the bars
// by channel, and the decay after a detach.
#include "AudioViews/AQLevelMeter.h"
#include <gtest/gtest.h>
#include "AudioViews/GLLevelMeter.h"
#include "breath/AQRecorder.h"
#include "foundation/AppHome.h"
#include "platform/audio/AudioFixture.h"
#include "support/TempDir.h"

namespace {
constexpr double kTick = 1.0 / 30;
constexpr double kOneTick = 0.04;  // the timer's float interval is a hair longer than kTick
constexpr float kTolerance = 0.00005f;  // the figures are given to four places

class AQLevelMeterTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    ASSERT_TRUE(AppHome::setUp(home.path()));
    ASSERT_EQ(AudioSessionInitialize(nullptr, nullptr), noErr);
    _peakLevel = 0;
  }
  void TearDown() override {
    if (recorder.isRunning) recorder.StopRecord();
    if (meter) meter->setAq(nullptr);
    meter = nullptr;
    _peakLevel = 0;
    AudioFixture::TearDown();
  }

  // A recording of a tone at these levels, one per channel, metered by a new group.
  void record(std::vector<double> dBFS) {
    auto source = SyntheticAudioSource::make(44100, static_cast<std::uint32_t>(dBFS.size()));
    for (std::uint32_t c = 0; c < dBFS.size(); ++c) source->setLevel(c, dBFS[c]);
    AudioInput::setSource(source);
    recorder.StartRecord("recordedFile.caf");
    ASSERT_TRUE(recorder.isRunning);
    if (!meter) meter = AQLevelMeter::initWithFrame(CGRectMake(0, 0, 0, 0));
    meter->setAq(recorder.queue);
  }

  // Stops the recording and detaches the group, with the bars at these values.
  void detachAt(float level, float peak) {
    recorder.StopRecord();
    meter->setAq(nullptr);
    for (const auto& bar : meter->subLevelMeters()) bar->setLevel(level);
    _peakLevel = peak;
  }

  TempDir home;
  AQRecorder recorder;
  std::shared_ptr<AQLevelMeter> meter;
  const MeterTable table{-80, 400, 2.0f};
};
}  // namespace

TEST_F(AQLevelMeterTest, StartsWithOneIdleGLBarAndLeavesThePeakAlone) {
  _peakLevel = 0.3f;
  auto group = AQLevelMeter::initWithFrame(CGRectMake(0, 0, 0, 0));
  EXPECT_EQ(group->channelNumbers(), std::vector<int>{0});
  ASSERT_EQ(group->subLevelMeters().size(), 1u);
  const auto& bar = group->subLevelMeters()[0];
  EXPECT_STREQ(bar->className(), "GLLevelMeter");
  EXPECT_EQ(bar->numLights(), 30u);
  EXPECT_EQ(bar->bgColor(), std::nullopt);
  EXPECT_EQ(bar->superview(), group);
  EXPECT_FALSE(group->isRefreshing());
  EXPECT_EQ(group->refreshHz(), 1.0f / 30);
  EXPECT_TRUE(group->showsPeaks());
  EXPECT_EQ(_peakLevel, 0.3f);
}

TEST_F(AQLevelMeterTest, AOneChannelQueueIsMeteredIntoTheBarAndTheSharedPeak) {
  record({-6});
  EXPECT_TRUE(meter->isRefreshing());
  loop.advance(0.02);  // no chunk yet: the queue reports silence
  EXPECT_EQ(_peakLevel, 0);
  loop.advance(kOneTick);  // the first chunk came at 23 ms, the first tick at 33 ms
  EXPECT_NEAR(_peakLevel, 0.7155f, kTolerance) << "the -6 dB peak, through the table";
  EXPECT_EQ(_peakLevel, table.ValueAt(-6.0f));
  // A sine's average power lies 3 dB under its peak.
  EXPECT_NEAR(meter->subLevelMeters()[0]->level(), table.ValueAt(-6.0f - 3.0103f), 0.01);
  EXPECT_EQ(meter->subLevelMeters().size(), 1u);
}

TEST_F(AQLevelMeterTest, ATwoChannelQueueRebuildsTheBarsAndTheLastChannelsPeakWins) {
  record({-20, -10});
  EXPECT_EQ(meter->channelNumbers(), (std::vector<int>{0, 1}));
  ASSERT_EQ(meter->subLevelMeters().size(), 2u);
  loop.advance(1 + kOneTick);
  EXPECT_NEAR(_peakLevel, 0.5680f, kTolerance);
  EXPECT_NEAR(meter->subLevelMeters()[0]->level(), table.ValueAt(-20.0f - 3.0103f), 0.01);
  EXPECT_NEAR(meter->subLevelMeters()[1]->level(), table.ValueAt(-10.0f - 3.0103f), 0.01);
}

TEST_F(AQLevelMeterTest, AfterADetachLevelsAndPeakFallLinearlyAndTheTimerStops) {
  record({-6});
  loop.advance(1.2);
  detachAt(0.8f, 0.7f);
  EXPECT_TRUE(meter->isRefreshing());
  loop.advance(0.5);
  // 0.8 and 0.7 a second, up to the last tick.
  EXPECT_NEAR(meter->subLevelMeters()[0]->level(), 0.4f + 0.4f * kTick, 0.4 * kTick + kTolerance);
  EXPECT_NEAR(_peakLevel, 0.35f + 0.35f * kTick, 0.35 * kTick + kTolerance);
  loop.advance(0.45);
  EXPECT_GT(_peakLevel, 0);
  EXPECT_TRUE(meter->isRefreshing());
  loop.advance(0.1);
  EXPECT_EQ(_peakLevel, 0);
  EXPECT_NEAR(meter->subLevelMeters()[0]->level(), 0, 1e-6);
  EXPECT_FALSE(meter->isRefreshing());
}

TEST_F(AQLevelMeterTest, WithTwoBarsTheSharedPeakFallsTwiceAsFast) {
  record({-20, -10});
  loop.advance(1.2);
  detachAt(0, 0.7f);
  loop.advance(0.45);
  EXPECT_GT(_peakLevel, 0);
  loop.advance(0.1);
  EXPECT_EQ(_peakLevel, 0);
  EXPECT_FALSE(meter->isRefreshing());
}

TEST_F(AQLevelMeterTest, AttachingDuringTheDecayMetersTheNewQueueAtOnce) {
  record({-6});
  loop.advance(1.2);
  detachAt(0.8f, 0.7f);
  loop.advance(0.2);
  record({-20});
  loop.advance(kOneTick);
  EXPECT_NEAR(_peakLevel, 0.3188f, kTolerance) << "the new queue's first chunk, not a decayed 0.56";
  EXPECT_TRUE(meter->isRefreshing());
}

TEST_F(AQLevelMeterTest, AQueueThatCannotBeMeteredIsPrintedAndReadsLevelZero) {
  record({-6});
  loop.advance(1.2);
  const float peak = _peakLevel;
  recorder.StopRecord();  // the queue is disposed of
  meter->setAq(nullptr);
  meter->setAq(recorder.queue);
  EXPECT_EQ(console(), std::vector<std::string>{"Error: couldn't enable metering (-50)"});
  EXPECT_EQ(meter->aq(), recorder.queue);
  loop.advance(0.5);
  EXPECT_TRUE(meter->isRefreshing());
  EXPECT_EQ(meter->subLevelMeters()[0]->level(), 0);
  EXPECT_EQ(_peakLevel, peak);
}

TEST_F(AQLevelMeterTest, SettersLayOutAndColourTheBars) {
  auto group = AQLevelMeter::initWithFrame(CGRectMake(0, 0, 100, 40));
  group->setChannelNumbers({0, 1});
  ASSERT_EQ(group->subLevelMeters().size(), 2u);
  EXPECT_EQ(group->subLevelMeters()[0]->frame(), CGRectMake(0, 0, 100, 19));
  EXPECT_EQ(group->subLevelMeters()[1]->frame(), CGRectMake(0, 21, 100, 19));
  group->setVertical(true);
  group->setUseGL(false);
  EXPECT_STREQ(group->subLevelMeters()[0]->className(), "LevelMeter");
  EXPECT_EQ(group->subLevelMeters()[1]->frame(), CGRectMake(51, 0, 49, 40));
  EXPECT_TRUE(group->subLevelMeters()[1]->isVertical());
  EXPECT_EQ(group->subviews().size(), 2u);

  group->setBackgroundColor(UIColor::blueColor());
  group->setBorderColor(UIColor::whiteColor());
  for (const auto& bar : group->subLevelMeters()) {
    EXPECT_EQ(bar->bgColor(), UIColor::blueColor());
    EXPECT_EQ(bar->borderColor(), UIColor::whiteColor());
  }
  EXPECT_EQ(group->backgroundColor(), std::nullopt);
}
