#include <gtest/gtest.h>
#include <functional>
#include <set>
#include "foundation/NSBundle.h"
#include "goggles/GogglesRoad.h"
#include "graphics/UIImage.h"
#include "services/PictureCaptureSource.h"
#include "support/GoldenImage.h"
#include "ui/UILabel.h"
#include "ui/UINavigationBar.h"

using namespace goggles;

namespace {
const char* const kIntro =
    "What\u2019s your dream date?\nWhat\u2019s your preferred gender?\nJust specify the number of drinks you\u2019ve "
    "had and where the photo is.\nThen you get to rate your \u201cdate\u201d.\n\nPress START to begin.";
const char* const kNoCamera =
    "This device does not have a camera.  Wow, you must really be drunk!\n\nPlease select another Photo source.";

std::string imageOf(const UIImageView& view) { return view.image() ? view.image()->name() : ""; }

void expectSetup(AppTester& app, BeerGoogle& screen) {
  EXPECT_TRUE(app.exists(Finder::byImage("Female2.png")));
  EXPECT_TRUE(app.exists(Finder::byImage("male2.png")));
  EXPECT_TRUE(app.exists(Finder::byImage("camera.png")));
  EXPECT_TRUE(app.exists(Finder::byImage("blind.png")));
  EXPECT_EQ(timerbar.get()->value(), 0);
  EXPECT_FALSE(timerbar.get()->isHidden());
  for (const auto& copy : screen.copies()) EXPECT_EQ(copy->alpha(), 0);
  EXPECT_EQ(screen.verdictImage()->alpha(), 0);
}
}  // namespace

TEST(BeerGoogle, OpensByNameWithItsIntroTitleAndTryAgain) {
  AppTester app;
  app.launch();
  app.tapAlertButton("START");
  app.advance(5.5);
  ASSERT_TRUE(app.open("BeerGoogle"));
  app.advance(0.5);
  EXPECT_EQ(app.alert()["message"], kIntro);
  EXPECT_EQ(app.alert()["buttons"], nlohmann::json::array({"START"}));
  EXPECT_TRUE(app.exists(Finder::byText("Beer Goggles")));
  EXPECT_TRUE(app.exists(Finder::byText("Try Again")));
  app.tapAlertButton("START");
  EXPECT_TRUE(app.exists(Finder::byText("0")));
}

TEST(BeerGoogle, TouchRulesAskForGenderFirstThenDrinksThenTakeTheSource) {
  AppTester app;
  auto screen = open(app);
  // Neither a gender nor a moved slider: the gender dialog comes first, and nothing changes.
  touch(app, *screen, kCamera);
  EXPECT_EQ(app.alert(), (nlohmann::json{{"title", ""}, {"message", "You have not selected gender."}, {"buttons", {"Ok"}}}));
  app.tapAlertButton("Ok");
  EXPECT_TRUE(app.exists(Finder::byImage("camera.png")));
  // Female, then male: the pictures switch; touching the chosen one again changes nothing.
  touch(app, *screen, kFemale);
  EXPECT_TRUE(app.exists(Finder::byImage("Female.png")));
  touch(app, *screen, kMale);
  touch(app, *screen, kMale);
  EXPECT_TRUE(app.exists(Finder::byImage("male.png")));
  EXPECT_TRUE(app.exists(Finder::byImage("Female2.png")));
  for (CGPoint source : {kCamera, kAlbum, kBlind}) {
    touch(app, *screen, source);
    EXPECT_EQ(road::alertMessage(app), "Please select number of drinks.");
    app.tapAlertButton("Ok");
  }
  // To 3 and back to 0 counts as moved; the count follows the slider.
  slide(app, *screen, 3.4f);
  EXPECT_TRUE(app.exists(Finder::byText("3")));
  slide(app, *screen, 0);
  EXPECT_TRUE(app.exists(Finder::byText("0")));
  touch(app, *screen, kBlind);
  EXPECT_TRUE(app.exists(Finder::byImage("blind2.png")));
  EXPECT_TRUE(app.alert().is_null());
  app.advance(0.3);
  // The setup views are gone and take no touches; "RATE" and the stars are up.
  EXPECT_TRUE(timerbar.get()->isHidden());
  EXPECT_TRUE(app.exists(Finder::byText("RATE")));
  EXPECT_EQ(app.findAll(Finder::byImage("starEmpty.png")).size(), 5u);
  touch(app, *screen, kFemale);
  EXPECT_FALSE(app.exists(Finder::byImage("Female.png")));
}

TEST(BeerGoogle, StarsFillFromTheLeftAndTheVerdictFollowsTheFirstRatingTouchOnce) {
  AppTester app;
  auto screen = open(app);
  blindDate(app, *screen, kFemale, 4);
  touch(app, *screen, star(2));
  EXPECT_EQ(screen->stars(), 0);
  app.advance(3);
  EXPECT_EQ(screen->verdictImage()->alpha(), 0) << "no star given, no verdict";
  touch(app, *screen, star(0));
  app.advance(1);
  touch(app, *screen, star(1));
  touch(app, *screen, star(1));
  touch(app, *screen, star(2));
  EXPECT_EQ(screen->stars(), 3);
  EXPECT_EQ(app.findAll(Finder::byImage("starFill.png")).size(), 3u);
  app.advance(1.4);
  EXPECT_EQ(screen->verdictImage()->alpha(), 0);
  app.advance(0.1);
  // 2.5 s after the first rating touch ended: the verdict, the copies and stars gone.
  EXPECT_EQ(screen->verdictImage()->alpha(), 1);
  EXPECT_EQ(imageOf(*screen->verdictImage()).rfind("verdict-", 0), 0u);
  EXPECT_FALSE(app.exists(Finder::byText("RATE")));
  for (const auto& copy : screen->copies()) EXPECT_EQ(copy->alpha(), 0);
  const std::set<std::string> verdicts = {
      "WARNING:Excess drinking can lead to undesirable hookups", "Looked a lot better after a few beers eh? ",
      "Your momma warned you not to go out drinking! ", "The bad news is, YOU'RE ENGAGED!"};
  EXPECT_TRUE(verdicts.count(screen->verdictLabel()->text())) << screen->verdictLabel()->text();
  // Try Again: back to the setup step with everything cleared.
  app.tap(Finder::byText("Try Again"));
  expectSetup(app, *screen);
  touch(app, *screen, kCamera);
  EXPECT_EQ(road::alertMessage(app), "You have not selected gender.");
}

TEST(BeerGoogle, BlindDatesComeFromTheirGendersPictures) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    for (bool woman : {true, false}) {
      SCOPED_TRACE(seed);
      TesterOptions options;
      options.seed = seed;
      AppTester app(options);
      auto screen = open(app);
      blindDate(app, *screen, woman ? kFemale : kMale, 10);
      const std::string name = imageOf(*screen->copies()[0]);
      ASSERT_EQ(name.rfind("blinddate-", 0), 0u) << name;
      const int index = std::stoi(name.substr(10));
      EXPECT_TRUE(woman ? index <= 8 : (index >= 10 && index <= 12)) << name;
      // The one picture in every copy at 10 drinks.
      for (const auto& copy : screen->copies()) EXPECT_EQ(imageOf(*copy), name);
    }
  }
}

TEST(BeerGoogle, WithoutACameraTheDialogsContinueReturnsToSetup) {
  AppTester app;
  auto screen = open(app);
  touch(app, *screen, kFemale);
  slide(app, *screen, 6);
  touch(app, *screen, kCamera);
  EXPECT_TRUE(app.exists(Finder::byImage("cameraClick.png")));
  app.advance(0.3);
  EXPECT_EQ(app.alert(), (nlohmann::json{{"title", ""}, {"message", kNoCamera}, {"buttons", {"CONTINUE"}}}));
  app.tapAlertButton("CONTINUE");
  expectSetup(app, *screen);
  touch(app, *screen, kCamera);
  EXPECT_EQ(road::alertMessage(app), "You have not selected gender.") << "the gender was cleared";
}

TEST(BeerGoogle, LooksLikeItsSetupDateAndVerdict) {
  AppTester app;
  auto screen = open(app);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "goggles/golden/setup.png"));
  blindDate(app, *screen, kFemale, 5);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "goggles/golden/five_drinks.png"));
  touch(app, *screen, star(0));
  touch(app, *screen, star(1));
  app.advance(2.5);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "goggles/golden/verdict.png"));
}

TEST(BeerGoogle, QuickHandsFindNoStepOfAnEarlierStateAndNoStarOfAnEarlierRating) {
  using Hands = std::function<void(AppTester&, BeerGoogle&)>;
  const auto tryAgain = [](AppTester& app) { app.tap(Finder::byText("Try Again")); };
  const auto leave = [](AppTester& app) { road::back(app); };
  // A source touched, and 0.1 s later, before its step, `then`.
  const auto soonAfter = [](CGPoint source, std::function<void(AppTester&)> then) -> Hands {
    return [source, then](AppTester& app, BeerGoogle& screen) {
      touch(app, screen, source);
      app.advance(0.1);
      then(app);
    };
  };
  const auto rated = [](AppTester& app, BeerGoogle& screen) {
    touch(app, screen, kBlind);
    app.advance(0.3);
    touch(app, screen, star(0));
    app.advance(1);
  };
  const auto setupAgain = [](AppTester& app, BeerGoogle& screen) {
    expectSetup(app, screen);
    EXPECT_FALSE(app.exists(Finder::byText("RATE")));
    EXPECT_FALSE(app.exists(Finder::byClass("UIActivityIndicatorView"))) << "the spinner stopped";
    EXPECT_TRUE(app.alert().is_null());
  };
  const auto backAtTheMenu = [](AppTester& app, BeerGoogle& screen) {
    EXPECT_EQ(road::topClass(app), "MyView");
    EXPECT_FALSE(app.exists(Finder::byClass("PhotoGridView")));
    EXPECT_FALSE(app.exists(Finder::byClass("CameraShutterButton")));
    EXPECT_TRUE(app.alert().is_null());
    EXPECT_EQ(screen.verdictImage()->alpha(), 0);
  };
  struct Case {
    const char* what;
    bool camera;
    Hands hands;  // after a gender and 3 drinks
    Hands expect;
  };
  const std::vector<Case> cases{
      {"Try Again 0.1 s after the blind date", false, soonAfter(kBlind, tryAgain), setupAgain},
      {"Try Again 0.1 s after the photo library", false,
       soonAfter(kAlbum, tryAgain),
       [&](AppTester& app, BeerGoogle& screen) {
         setupAgain(app, screen);
         EXPECT_FALSE(app.exists(Finder::byClass("PhotoGridView")));
       }},
      {"Try Again 0.1 s after the camera of a device without one", false, soonAfter(kCamera, tryAgain), setupAgain},
      {"Try Again after the rating touch", false,
       [&](AppTester& app, BeerGoogle& screen) {
         rated(app, screen);
         tryAgain(app);
       },
       [&](AppTester& app, BeerGoogle& screen) {
         setupAgain(app, screen);
         EXPECT_EQ(screen.verdictLabel()->alpha(), 0);
       }},
      {"leaving 0.1 s after the photo library", false, soonAfter(kAlbum, leave), backAtTheMenu},
      {"leaving 0.1 s after the camera", true, soonAfter(kCamera, leave), backAtTheMenu},
      {"leaving 0.1 s after the camera of a device without one", false, soonAfter(kCamera, leave), backAtTheMenu},
      {"leaving after the rating touch", false,
       [&](AppTester& app, BeerGoogle& screen) {
         rated(app, screen);
         road::back(app);
       },
       backAtTheMenu},
      {"a hidden star after the verdict, then Try Again and a new date", false,
       [&](AppTester& app, BeerGoogle& screen) {
         rated(app, screen);
         app.advance(1.5);
         ASSERT_EQ(screen.verdictImage()->alpha(), 1);
         const int given = screen.stars();
         touch(app, screen, star(0));
         EXPECT_EQ(screen.stars(), given) << "a hidden star takes no touch";
         tryAgain(app);
         blindDate(app, screen, kMale, 3);
         EXPECT_EQ(app.findAll(Finder::byImage("starEmpty.png")).size(), 5u);
         touch(app, screen, star(0));
       },
       [](AppTester&, BeerGoogle& screen) {
         EXPECT_EQ(screen.stars(), 1);
         EXPECT_EQ(screen.verdictImage()->alpha(), 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TesterOptions options;
    if (c.camera) options.camera = std::make_shared<PictureCaptureSource>(NSBundle::mainBundle().resourcePath() + "/verdict-4.png");
    AppTester app(options);
    auto screen = open(app);
    touch(app, *screen, kMale);
    slide(app, *screen, 3);
    c.hands(app, *screen);
    app.advance(3);
    c.expect(app, *screen);
  }
}
