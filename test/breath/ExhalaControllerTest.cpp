// The microphone controller: the audio session set-up, the recording toggle, and what route changes
// and interruptions do to a running recording.
#include "breath/ExhalaController.h"
#include <gtest/gtest.h>
#include "AudioViews/AQLevelMeter.h"
#include "AudioViews/LevelMeter.h"
#include "breath/AQRecorder.h"
#include "foundation/AppHome.h"
#include "foundation/NSNotificationCenter.h"
#include "platform/audio/AudioFixture.h"
#include "support/TempDir.h"

namespace {
// Drives the controller by hand: a test wakes it, toggles a recording or posts a session event,
// then turns the loop before looking at the result. The recorder and the level meter are checked
// apart, because one can stop while the other goes on. The peak is a global that outlives the
// controller, so it is cleared on both sides of a test.
class ExhalaControllerTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    ASSERT_TRUE(AppHome::setUp(home.path()));
    // The rate and channel count come back in fileDescription(), and the -6 level is what gives
    // the peak of 0.7155 below.
    useTone(44100, 1, -6);
    _peakLevel = 0;
  }
  void TearDown() override {
    // The controller is released first, while the audio set-up it uses is still standing.
    controller = nullptr;
    _peakLevel = 0;
    AudioFixture::TearDown();
  }

  // Kept out of SetUp so that a test can reach the audio session before the controller does, as
  // the failed initialisation needs.
  void awake() {
    controller = std::make_shared<ExhalaController>();
    controller->awakeFromNib();
  }
  bool recording() const { return controller->recorder()->isRunning; }
  bool metering() const { return controller->lvlMeter_in()->aq() != nullptr; }

  TempDir home;
  std::shared_ptr<ExhalaController> controller;
};
}  // namespace

TEST_F(ExhalaControllerTest, SetsUpAnActivePlayAndRecordSessionWithoutAWord) {
  awake();
  EXPECT_TRUE(console().empty());
  std::uint32_t category = 0, size = sizeof(category);
  ASSERT_EQ(AudioSessionGetProperty(kAudioSessionProperty_AudioCategory, &size, &category), noErr);
  EXPECT_EQ(category, kAudioSessionCategory_PlayAndRecord);
  EXPECT_TRUE(AudioSession::isActive());
  EXPECT_EQ(NSNotificationCenter::defaultCenter().observerCount("playbackQueueStopped"), 1u);
  EXPECT_EQ(NSNotificationCenter::defaultCenter().observerCount("playbackQueueResumed"), 1u);
  EXPECT_FALSE(recording());
  EXPECT_FALSE(controller->lvlMeter_in()->isRefreshing());
  EXPECT_EQ(controller->lvlMeter_in()->frame(), CGRectMake(0, 0, 0, 0));
  EXPECT_EQ(controller->lvlMeter_in()->superview(), nullptr);
}

TEST_F(ExhalaControllerTest, AFailedInitialisationIsPrintedAndSkipsTheRestButTheHandlers) {
  // Taking the one initialisation here makes the controller's own attempt fail.
  ASSERT_EQ(AudioSessionInitialize(nullptr, nullptr), noErr);  // someone was first
  awake();
  // The error is printed as a decimal number: the four characters are the bytes 69 6E 69 74, and
  // 0x696E6974 is 1768843636.
  EXPECT_EQ(console(), std::vector<std::string>{"ERROR INITIALIZING AUDIO SESSION! 1768843636"});  // 'init'
  EXPECT_FALSE(AudioSession::isActive());
  EXPECT_EQ(NSNotificationCenter::defaultCenter().observerCount("playbackQueueStopped"), 1u);
  EXPECT_EQ(NSNotificationCenter::defaultCenter().observerCount("playbackQueueResumed"), 1u);
  // No listener: a route change reaches nobody, and recording still works on the defaults.
  controller->recording();
  AudioSession::postRouteChange(kAudioSessionRouteChangeReason_OldDeviceUnavailable);
  loop.runDue();
  EXPECT_TRUE(recording());
  controller->stopRecord();
}

TEST_F(ExhalaControllerTest, RecordingTogglesTheRecorderAndTheMeterGroup) {
  awake();
  // The same call starts and stops, so its effect depends on whether a recording is already
  // running.
  controller->recording();
  EXPECT_TRUE(recording());
  EXPECT_EQ(controller->lvlMeter_in()->aq(), controller->recorder()->queue);
  EXPECT_EQ(controller->fileDescription(), "(1 ch. lpcm @ 44100 Hz)");
  loop.advance(1.1);
  EXPECT_NEAR(_peakLevel, 0.7155f, 0.00005);

  controller->recording();
  EXPECT_FALSE(recording());
  EXPECT_FALSE(metering());
  // At a fall of about 0.7 a second, 0.7155 needs just over one second to reach zero, so 1.5 s
  // also leaves time for the group to stop refreshing.
  loop.advance(1.5);  // the peak decays and the group stops
  EXPECT_EQ(_peakLevel, 0);
  EXPECT_FALSE(controller->lvlMeter_in()->isRefreshing());
  EXPECT_TRUE(console().empty());

  controller->recording();  // and again
  EXPECT_TRUE(recording());
  // Posted by hand, the notification detaches only the meter; the recorder runs on until
  // stopRecord().
  NSNotificationCenter::defaultCenter().postNotificationName("playbackQueueStopped");
  EXPECT_FALSE(metering());
  EXPECT_TRUE(recording());
  controller->stopRecord();
}

TEST_F(ExhalaControllerTest, ARouteChangeStopsTheRecordingUnlessOnlyTheCategoryChanged) {
  const struct {
    std::int32_t reason;
    bool stops;
  } cases[] = {{kAudioSessionRouteChangeReason_CategoryChange, false},
               {kAudioSessionRouteChangeReason_OldDeviceUnavailable, true},
               {kAudioSessionRouteChangeReason_NewDeviceAvailable, true},
               {kAudioSessionRouteChangeReason_Unknown, true}};
  awake();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    controller->recording();
    AudioSession::postRouteChange(c.reason);
    loop.runDue();
    EXPECT_EQ(recording(), !c.stops);
    EXPECT_EQ(metering(), !c.stops);
    // A round must end with nothing recording, or the toggle at the top of the next one would stop
    // the recording instead of starting it.
    if (recording()) controller->stopRecord();
  }
  AudioSession::postRouteChange(kAudioSessionRouteChangeReason_OldDeviceUnavailable);  // nothing to stop
  loop.runDue();
  EXPECT_FALSE(recording());
  EXPECT_TRUE(console().empty());
}

TEST_F(ExhalaControllerTest, AnInterruptionStopsTheRecordingAndItsEndRestartsNothing) {
  awake();
  int resumed = 0;
  // Counts the resume notifications, so that a restart attempted at the end of the interruption
  // would show even if no recording came of it.
  NSNotificationCenter::defaultCenter().addObserver(this, "playbackQueueResumed",
                                                    [&](const std::string&) { ++resumed; });
  AudioSession::beginInterruption();  // while idle: nothing
  loop.runDue();
  EXPECT_FALSE(recording());

  controller->recording();
  loop.advance(1.1);
  AudioSession::beginInterruption();
  loop.runDue();
  EXPECT_FALSE(recording());
  EXPECT_FALSE(metering());
  AudioSession::endInterruption();
  loop.runDue();
  EXPECT_FALSE(recording());
  EXPECT_EQ(resumed, 0);

  // The screen's own stop afterwards only detaches: the queue is not stopped twice.
  controller->stopRecord();
  // The peak still has to fall after the stop, and the empty console then shows that the second
  // stop raised no audio error.
  loop.advance(1.5);
  EXPECT_EQ(_peakLevel, 0);
  EXPECT_TRUE(console().empty());
}
