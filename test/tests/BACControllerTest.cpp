// The blood alcohol calculator: its estimates, its picker and the road from the menu and back.
#include <gtest/gtest.h>
#include "app/MyView.h"
#include "ads/GenericAdView.h"
#include "support/GoldenImage.h"
#include "tests/BACController.h"
#include "tests/MenuRoad.h"
#include "ui/UIPickerView.h"

namespace {
// Weight rows are 100 + 10 x row pounds; drinks and hours rows are one less than their count.
struct Choice {
  int sex, pounds, drinks, hours;
  const char* inputs;
  const char* estimate;
};

void choose(BACController& screen, UIPickerView& picker, const Choice& c) {
  picker.selectRow(c.sex, 0, false);
  picker.selectRow((c.pounds - 100) / 10, 1, false);
  picker.selectRow(c.drinks - 1, 2, false);
  picker.selectRow(c.hours - 1, 3, false);
  screen.pickerViewDidSelectRowInComponent(picker, c.drinks - 1, 2);
}

void openCalculator(AppTester& app) {
  road::open(app, road::kCalculator);
  app.tapAlertButton("START");
}
}  // namespace

TEST(BACController, EstimatesFromTheFourColumns) {
  const Choice cases[] = {
      {0, 100, 1, 1, "Male 100 lbs 1 drink in 1 hour", "Blood Alcohol Content: 0.03"},
      {1, 100, 20, 1, "Female 100 lbs 20 drinks in 1 hour", "Blood Alcohol Content: 1.18"},
      {0, 180, 5, 2, "Male 180 lbs 5 drinks in 2 hours", "Blood Alcohol Content: 0.10"},
      {0, 290, 1, 20, "Male 290 lbs 1 drink in 20 hours", "Blood Alcohol Content: 0.00"},
      {1, 290, 20, 20, "Female 290 lbs 20 drinks in 20 hours", "Blood Alcohol Content: 0.07"},
      {1, 150, 2, 1, "Female 150 lbs 2 drinks in 1 hour", "Blood Alcohol Content: 0.06"},
  };
  AppTester app;
  openCalculator(app);
  auto screen = road::top<BACController>(app);
  auto picker = std::dynamic_pointer_cast<UIPickerView>(app.find(Finder::byClass("UIPickerView")));
  ASSERT_TRUE(picker);
  for (const auto& c : cases) {
    choose(*screen, *picker, c);
    EXPECT_TRUE(app.exists(Finder::byText(c.inputs))) << c.inputs << "\n" << app.describeScreen();
    EXPECT_TRUE(app.exists(Finder::byText(c.estimate))) << c.inputs << ": " << c.estimate;
  }
  EXPECT_NEAR(BACController::estimate(0, 8, 4, 1), 0.0993f, 0.00005f);
  EXPECT_EQ(BACController::estimate(0, 19, 0, 19), 0.0f);
}

TEST(BACController, TheColumnsOfThePicker) {
  AppTester app;
  openCalculator(app);
  auto screen = road::top<BACController>(app);
  auto picker = std::dynamic_pointer_cast<UIPickerView>(app.find(Finder::byClass("UIPickerView")));
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->numberOfComponents(), 4);
  EXPECT_TRUE(picker->showsSelectionIndicator());
  const int rows[] = {2, 20, 20, 20};
  const CGFloat widths[] = {85, 70, 60, 60};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(picker->numberOfRowsInComponent(c), rows[c]);
    EXPECT_EQ(screen->pickerViewWidthForComponent(*picker, c), widths[c]);
    EXPECT_EQ(picker->selectedRowInComponent(c), 0);
  }
  EXPECT_EQ(screen->pickerViewTitleForRowForComponent(*picker, 1, 0), "Female");
  EXPECT_EQ(screen->pickerViewTitleForRowForComponent(*picker, 2, 0), std::nullopt);
  EXPECT_EQ(screen->pickerViewTitleForRowForComponent(*picker, 19, 1), "290");
  EXPECT_EQ(screen->pickerViewTitleForRowForComponent(*picker, 0, 2), "1");
  EXPECT_EQ(screen->pickerViewTitleForRowForComponent(*picker, 19, 3), "20");
  EXPECT_EQ(screen->pickerViewTitleForRowForComponent(*picker, 20, 3), std::nullopt);
  EXPECT_EQ(screen->pickerViewTitleForRowForComponent(*picker, 0, 4), std::nullopt);
}

TEST(BACController, FromTheMenuWithAFingerAndBack) {
  AppTester app;
  road::open(app, road::kCalculator);
  EXPECT_EQ(road::topClass(app), "BACController");
  EXPECT_EQ(app.navigation()["screens"].back()["title"], "BAC Calculator");
  EXPECT_EQ(app.alert(),
            (nlohmann::json{{"title", ""},
                            {"message",
                             "This feature will help you determine the blood alcohol content in your body.\n"
                             "Do NOT consider this to be a guideline for how much you can drink and still drive "
                             "responsibly nor avoid being arrested.\n\nPress START to begin."},
                            {"buttons", {"START"}}}));
  app.tapAlertButton("START");
  EXPECT_TRUE(app.exists(Finder::byText("Male 100 lbs 1 drink in 1 hour")));
  EXPECT_TRUE(app.exists(Finder::byText("Blood Alcohol Content: 0.03")));
  EXPECT_TRUE(app.exists(Finder::byText("This is a rough estimation of the BAC for the given inputs.")));
  auto menu = std::dynamic_pointer_cast<MyView>(app.session().navigationController()->viewControllers()[0]);
  EXPECT_EQ(menu->ad()->superview(), road::top<BACController>(app)->view());
  EXPECT_EQ(menu->ad()->frame(), CGRectMake(0, 367, 320, 50));

  // The picker is at 40 under the bars; its selection bar is 86 points down it. A tap on the row
  // under the bar in the drinks column, then a drag of the sex column up by a row.
  auto picker = app.find(Finder::byClass("UIPickerView"));
  ASSERT_TRUE(picker);
  const CGFloat bar = 64 + 40 + 86;
  app.tap(CGPointMake(picker->convertPointToWindow(CGPointMake(210, 0)).x, bar + 60));
  EXPECT_TRUE(app.exists(Finder::byText("Male 100 lbs 2 drinks in 1 hour")));
  EXPECT_TRUE(app.exists(Finder::byText("Blood Alcohol Content: 0.08")));
  app.touchDown(CGPointMake(60, bar + 20));
  app.touchMove(CGPointMake(60, bar - 10));
  app.touchUp(CGPointMake(60, bar - 30));
  EXPECT_TRUE(app.exists(Finder::byText("Female 100 lbs 2 drinks in 1 hour")));
  EXPECT_TRUE(app.exists(Finder::byText("Blood Alcohol Content: 0.10")));

  road::back(app);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_EQ(menu->ad()->frame(), CGRectMake(0, 0, 320, 50));
  // A new visit starts on the first rows again.
  app.tap(road::kCalculator);
  app.advance(0.5);
  app.tapAlertButton("START");
  EXPECT_TRUE(app.exists(Finder::byText("Male 100 lbs 1 drink in 1 hour")));
}

TEST(BACController, LooksLikeTheCalculator) {
  AppTester app;
  openCalculator(app);
  app.advance(0.5);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "tests/golden/calculator.png"));
}
