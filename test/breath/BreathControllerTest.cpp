// The breathalyzer screen with the synthetic microphone, and its tilt trick without one.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <filesystem>
#include "ads/GenericAdView.h"
#include "app/MyView.h"
#include "breath/BreathFixture.h"
#include "foundation/Random.h"
#include "sensors/UIAccelerometer.h"
#include "support/GoldenImage.h"

namespace {
const char* const kIntro =
    "Determine your Blood Alcohol Content by breathing lightly into the hole in the bottom on your device. You "
    "should breathe for approximately 3 seconds. When you are finished, press the DONE button.\n\nPress START to "
    "begin.";
const char* const kGotcha = "GOTCHA!\n\nKvorra?\n\nDid you really think that this iPod touch could analyze your breath?";
const char* const kNoTip =
    "Could not get a good result, you must hold the iPod touch vertically up to your mouth and breath lightly into "
    "the bottom of it.";
// A level set right after a figure tick reaches the next one: the queue meters every chunk (23 ms)
// and the meter group reads it every 1/30 s.
constexpr double kSettle = 0.5;

class BreathControllerTest : public BreathFixture {
 protected:
  std::shared_ptr<MyView> menu() {
    return std::dynamic_pointer_cast<MyView>(app.session().navigationController()->viewControllers()[0]);
  }
  // The audio code's printed errors and set-up failures.
  std::vector<std::string> audioErrors() {
    std::vector<std::string> lines;
    for (const auto& line : app.console()) {
      if (line.find("Error") != std::string::npos || line.find("ERROR") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }
};
}  // namespace

TEST_F(BreathControllerTest, IntroThenStartBorrowsTheBannerAndRecords) {
  auto screen = openScreen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(app.navigation()["screens"].back()["title"], "Breathalyzer Test");
  EXPECT_EQ(app.alert(), (nlohmann::json{{"title", ""}, {"message", kIntro}, {"buttons", {"OK"}}}));
  EXPECT_TRUE(app.exists(Finder::byImage("BreathalyzerIntro.png")));
  EXPECT_EQ(app.session().describeGlobals()["isSubmit"], true);
  EXPECT_FALSE(std::filesystem::exists(recordedFile()));

  start();
  EXPECT_EQ(menu()->ad()->superview(), screen->view());
  EXPECT_EQ(menu()->ad()->frame(), CGRectMake(0, 367, 320, 50));
  EXPECT_FALSE(app.exists(Finder::byImage("BreathalyzerIntro.png")));
  EXPECT_TRUE(app.exists(Finder::byImage("PercentBAC.png")));
  EXPECT_FALSE(app.exists(Finder::byText("Start")));
  EXPECT_TRUE(app.exists(Finder::byText("Done")));
  EXPECT_EQ(figure(), "0.00");
  EXPECT_EQ(strips(), "00000");
  // The recording goes to a file beside recordedFile.caf that replaces it when the recording stops.
  std::vector<std::string> recording;
  for (const auto& entry : std::filesystem::directory_iterator(app.home() + "/tmp")) {
    recording.push_back(entry.path().filename().string().substr(0, 17));
  }
  EXPECT_EQ(recording, std::vector<std::string>{"recordedFile.caf."});
  EXPECT_EQ(audioErrors(), std::vector<std::string>{});
}

TEST_F(BreathControllerTest, TheFigureAndStripsFollowTheMicrophonesPeak) {
  const struct {
    double dBFS;  // at the microphone
    const char* figure;
    const char* strips;
  } cases[] = {
      {0, "0.30", "11111"},    // peak 1.0
      {-6, "0.24", "11110"},   // 0.7155
      {-10, "0.19", "11100"},  // 0.5680: shows 0.19, but 0.1893 is under the fourth strip's 0.19
      {-20, "0.11", "11000"},  // 0.3188
      {-200, "0.00", "00000"}, // silence
      {-6, "0.24", "11110"},
  };
  openScreen();
  start();
  for (const auto& c : cases) {
    app.setMicrophoneLevel(c.dBFS);
    app.advance(kSettle);
    EXPECT_EQ(figure(), c.figure) << c.dBFS << " dBFS";
    EXPECT_EQ(strips(), c.strips) << c.dBFS << " dBFS";
  }
}

TEST_F(BreathControllerTest, TheNextTickShowsAToneThatStartsOrStopsAtAnyMomentBetweenTicks) {
  openScreen();
  start();  // the figure ticks every 0.5 s from here
  for (const double after : {0.0, 0.1, 0.25, 0.4, 0.44}) {
    SCOPED_TRACE(after);
    app.advance(after);
    app.setMicrophoneLevel(-6);
    app.advance(0.5 - after);
    EXPECT_EQ(figure(), "0.24");
    app.advance(after);
    app.setMicrophoneLevel(-200);
    app.advance(0.5 - after);
    EXPECT_EQ(figure(), "0.00");
  }
}

TEST_F(BreathControllerTest, ABreathOfOneSecondShows) {
  openScreen();
  start();
  app.advance(0.3);
  app.setMicrophoneLevel(-6);
  app.advance(0.2);
  EXPECT_EQ(figure(), "0.24");
  app.advance(0.5);
  EXPECT_EQ(figure(), "0.24");
  app.advance(0.3);
  app.setMicrophoneLevel(-200);
  app.advance(0.2);
  EXPECT_EQ(figure(), "0.00");
}

TEST_F(BreathControllerTest, AMicrophoneThatGoesAwayStopsTheRecordingAndTheFigureFalls) {
  openScreen();
  start();
  app.setMicrophoneLevel(-6);
  app.advance(1.5);
  EXPECT_EQ(figure(), "0.24");
  app.microphoneOff();  // a route change, the old device unavailable
  app.advance(0.5);
  // 0.7155 falling by 0.7 a second for about half a second, divided by 3.
  EXPECT_NEAR(std::stof(figure()), 0.125, 0.011) << figure();
  app.advance(1.0);
  EXPECT_EQ(figure(), "0.00");
  SF_INFO info{};
  SNDFILE* file = sf_open(recordedFile().c_str(), SFM_READ, &info);
  ASSERT_TRUE(file);
  sf_close(file);
  EXPECT_GT(info.frames, 1.5 * 44100 - 1024);  // everything up to the microphone's going

  app.setMicrophoneLevel(-6);  // one comes back while nothing records: nothing to do
  app.advance(1.0);
  EXPECT_EQ(figure(), "0.00");
  app.tap(Finder::byText("Done"));
  EXPECT_TRUE(isJoke(alertMessage())) << alertMessage();
  EXPECT_EQ(audioErrors(), std::vector<std::string>{});
}

TEST_F(BreathControllerTest, TheFirstStripsCompareInDoubleAndTheLastInFloat) {
  auto screen = openScreen();
  start();
  // Stop the meter, so that only this test writes the shared peak.
  app.postRouteChange(2);
  app.advance(2);
  const float nearestTo002 = 0.02f;
  const struct {
    float peak;
    const char* figure;
    const char* strips;
  } cases[] = {
      {nearestTo002 * 3, "0.02", "00000"},  // the float 0.02 is under the double 0.02
      {0.0201f * 3, "0.02", "10000"},
      {0.25f * 3, "0.25", "11111"},         // the float 0.25 meets the float 0.25
      {0.2499f * 3, "0.25", "11110"},
      {2.0f, "0.30", "11111"},              // capped
  };
  for (const auto& c : cases) {
    _peakLevel = c.peak;
    screen->tact();
    EXPECT_EQ(figure(), c.figure) << c.peak;
    EXPECT_EQ(strips(), c.strips) << c.peak;
  }
  ASSERT_EQ(nearestTo002 * 3 / 3, nearestTo002);
}

TEST_F(BreathControllerTest, DoneStopsTheRecordingAndTellsAJokeByTheRandomNumberModulo14) {
  openScreen();
  start();
  app.setMicrophoneLevel(-6);
  app.advance(2.2);
  ASSERT_EQ(figure(), "0.24");

  Random::shared().seed(99);
  const std::uint32_t draw = Random::shared().next();
  Random::shared().seed(99);
  app.tap(Finder::byText("Done"));
  EXPECT_EQ(app.alert(), (nlohmann::json{{"title", ""},
                                         {"message", kJokes[draw % 14]},
                                         {"buttons", {"OK"}}}));
  EXPECT_EQ(figure(), "0.00");
  EXPECT_EQ(strips(), "00000");
  EXPECT_TRUE(app.exists(Finder::byText("Try Again?")));
  EXPECT_FALSE(app.exists(Finder::byText("Done")));
  app.advance(3);  // nothing ticks any more
  EXPECT_EQ(figure(), "0.00");
  EXPECT_EQ(_peakLevel, 0);  // the meter let it fall

  // Try Again? records anew; a Done that measured nothing still jokes.
  app.tapAlertButton("OK");
  app.setMicrophoneLevel(-200);
  app.tap(Finder::byText("Try Again?"));
  app.advance(2.2);
  EXPECT_EQ(figure(), "0.00");
  app.tap(Finder::byText("Done"));
  EXPECT_TRUE(isJoke(alertMessage())) << alertMessage();
  EXPECT_EQ(app.session().describeGlobals()["breathScore"], 0);
  EXPECT_EQ(app.session().describeGlobals()["combinedScore"], 0);
}

TEST_F(BreathControllerTest, ACategoryChangeIsIgnoredAndALostRouteLetsTheFigureFall) {
  openScreen();
  start();
  app.setMicrophoneLevel(-6);
  app.advance(kSettle);
  app.postRouteChange(3);
  app.advance(kSettle);
  EXPECT_EQ(figure(), "0.24");

  app.postRouteChange(2);
  app.advance(0.5);
  EXPECT_NE(figure(), "0.24");
  app.advance(1.0);
  EXPECT_EQ(figure(), "0.00");
  EXPECT_EQ(strips(), "00000");
  app.advance(5);
  EXPECT_EQ(figure(), "0.00");  // the test goes on, with nothing recorded
  EXPECT_TRUE(app.exists(Finder::byText("Done")));
  app.tap(Finder::byText("Done"));
  EXPECT_TRUE(isJoke(alertMessage())) << alertMessage();
  EXPECT_EQ(audioErrors(), std::vector<std::string>{});  // nothing was stopped twice
}

TEST_F(BreathControllerTest, AnInterruptionStopsTheRecordingAndItsEndRestartsNothing) {
  openScreen();
  start();
  app.setMicrophoneLevel(-6);
  app.advance(kSettle);
  app.beginInterruption();
  app.advance(1.5);
  EXPECT_EQ(figure(), "0.00");
  app.endInterruption();
  app.advance(3);
  EXPECT_EQ(figure(), "0.00");

  // The next Start records again.
  app.tap(Finder::byText("Done"));
  app.tapAlertButton("OK");
  app.tap(Finder::byText("Try Again?"));
  app.advance(kSettle);
  EXPECT_EQ(figure(), "0.24");
}

TEST_F(BreathControllerTest, LeavingMidTestEndsItSoTheNextScreensStartRecords) {
  openScreen();
  start();
  app.setMicrophoneLevel(-10);
  app.advance(kSettle);
  road::back(app);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_EQ(menu()->ad()->frame(), CGRectMake(0, 0, 320, 50));
  app.advance(2);
  EXPECT_EQ(_peakLevel, 0);

  // A second visit makes only a new screen: the session is not set up again.
  app.tap(kBreathalyzer);
  app.advance(0.5);
  start();
  app.advance(kSettle);
  EXPECT_EQ(figure(), "0.19");
  EXPECT_EQ(audioErrors(), std::vector<std::string>{});
  EXPECT_EQ(app.session().describeGlobals()["breathScore"], 0);
}

TEST_F(BreathControllerTest, BreathScreenMidTestLooksRight) {
  openScreen();
  start();
  app.setMicrophoneLevel(-6);
  app.advance(kSettle);
  ASSERT_EQ(figure(), "0.24");
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "breath/golden/breath.png"));
}

TEST_F(BreathControllerTest, WithoutAMicrophoneTheTiltTrickLightsAStripEveryTwoSeconds) {
  app.microphoneOff();
  openScreen();
  EXPECT_EQ(app.alert(), (nlohmann::json{{"title", ""}, {"message", kIntro}, {"buttons", {"CONTINUE"}}}));
  start("CONTINUE");
  auto& accelerometer = UIAccelerometer::sharedAccelerometer();
  EXPECT_EQ(accelerometer.updateInterval(), 0.02);
  EXPECT_TRUE(accelerometer.delegate());
  EXPECT_FALSE(std::filesystem::exists(recordedFile()));
  app.tilt(0, 0.25, -0.97);

  const struct {
    const char* strips;
    const char* figure;
  } ticks[] = {{"10000", "0.00"}, {"11000", "0.02"}, {"11100", "0.05"}, {"11110", "0.09"}, {"11111", "0.12"},
               {"11111", "0.12"}, {"11111", "0.12"}, {"11111", "0.12"}, {"11111", "0.12"}};
  app.advance(1.9);
  EXPECT_EQ(strips(), "00000");
  for (const auto& t : ticks) {
    app.advance(2);
    EXPECT_EQ(strips(), t.strips);
    EXPECT_EQ(figure(), t.figure);
  }
  EXPECT_TRUE(app.alert().is_null());
  app.advance(2);  // the tenth tick, 20 s after Start
  EXPECT_EQ(alertMessage(), kGotcha);
  EXPECT_EQ(strips(), "00000");
  EXPECT_EQ(figure(), "0.00");
  EXPECT_TRUE(app.exists(Finder::byText("Try Again?")));
  EXPECT_FALSE(accelerometer.delegate());

  // Try again: the figure stays 0.00 until the first counted tick.
  app.tapAlertButton("OK");
  app.tap(Finder::byText("Try Again?"));
  app.advance(1.9);
  EXPECT_EQ(figure(), "0.00");
  app.advance(4);
  EXPECT_EQ(figure(), "0.02");
  app.tap(Finder::byText("Done"));
  EXPECT_EQ(alertMessage(), kGotcha);
}

TEST_F(BreathControllerTest, WithoutAMicrophoneAndNeverTippedDoneAsksToHoldItUp) {
  app.microphoneOff();
  auto screen = openScreen();
  // Done before any Start (no button offers it).
  screen->done();
  EXPECT_EQ(alertMessage(), "You must first press Start");
  app.tapAlertButton("OK");
  app.tapAlertButton("CONTINUE");
  app.tap(Finder::byText("Start"));
  app.tilt(0, 0.15, -0.98);
  app.advance(12);
  EXPECT_EQ(strips(), "00000");
  EXPECT_EQ(figure(), "0.00");
  app.tap(Finder::byText("Done"));
  EXPECT_EQ(app.alert(), (nlohmann::json{{"title", ""}, {"message", kNoTip}, {"buttons", {"OK"}}}));
  app.tapAlertButton("OK");
  EXPECT_TRUE(app.exists(Finder::byText("Try Again?")));
}

// The road a player takes: the menu, the intro, Start, a loud and a quiet breath, Done, the joke
// and back; the recording is a CAF file of 16-bit little-endian PCM.
TEST_F(BreathControllerTest, WholeRoadFromTheMenuAndBack) {
  openScreen();
  start();
  app.setMicrophoneLevel(-3);
  app.advance(3);
  EXPECT_EQ(figure(), "0.28");
  EXPECT_EQ(strips(), "11111");
  app.setMicrophoneLevel(-40);
  app.advance(2);
  EXPECT_EQ(figure(), "0.03");
  EXPECT_EQ(strips(), "10000");
  app.tap(Finder::byText("Done"));
  EXPECT_TRUE(isJoke(alertMessage())) << alertMessage();
  app.tapAlertButton("OK");
  road::back(app);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_TRUE(app.exists(Finder::byImage("but_on_breathalyzertest.png")));

  SF_INFO info{};
  SNDFILE* file = sf_open(recordedFile().c_str(), SFM_READ, &info);
  ASSERT_TRUE(file) << sf_strerror(nullptr);
  sf_close(file);
  EXPECT_EQ(info.format, SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.channels, 1);
  // All five seconds before Done, to within the chunk still on its way.
  EXPECT_LE(info.frames, 5 * 44100);
  EXPECT_GT(info.frames, 5 * 44100 - 1024);
}
