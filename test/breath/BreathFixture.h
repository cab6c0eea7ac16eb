// The breathalyzer in the whole application: the menu's road to it, what its figure and strips
// show, and a pinned device model for the alerts that name it.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "AudioViews/LevelMeter.h"
#include "breath/BreathController.h"
#include "harness/AppTester.h"
#include "tests/MenuRoad.h"
#include "ui/UIView.h"

class BreathFixture : public ::testing::Test {
 protected:
  static constexpr CGPoint kBreathalyzer{239, 286};
  // The Done dialog's jokes, in list order.
  static constexpr const char* kJokes[14] = {
      "Your breath is so stank, when you talk your teeth duck.",
      "Your breath is so stank, when you talk your lips go numb.",
      "You have \"exactly\" breath... your breath smells exactly like your ass.",
      "Your breath is so bad, the military considers it to be a weapon of mass destruction.",
      "Your breath is so stank, we suggest gargling with 2000 flushes.",
      "Are you brushing your mouth with a toilet brush?",
      "Your breath is so foul we suggest smoking some incense.",
      "When someone takes your temperature, does the thermometer say I quit?",
      "Your breath is so bad that I'll bet your toothbrush prays before you use it.",
      "Your breath is so bad, your tongue and teeth are making plans to escape.",
      "Your breath is so stank that when a paramedic gave you mouth-to-mouth, he died.",
      "Your breath is so bad that your birthday candles run away before you can blow them out.",
      "What crawled into your mouth and died?",
      "Your breath is so bad, you may have just violated your iPhone warranty.",
  };
  static bool isJoke(const std::string& message) {
    for (const char* joke : kJokes) {
      if (message == joke) return true;
    }
    return false;
  }

  void SetUp() override {
    _peakLevel = 0;
    frequency = 0;
  }
  void TearDown() override {
    app.terminate();
    _peakLevel = 0;
    frequency = 0;
  }

  // From launch to the breath screen with its intro up.
  std::shared_ptr<BreathController> openScreen() {
    road::open(app, kBreathalyzer);
    return road::top<BreathController>(app);
  }
  // Closes the intro with its button and touches Start.
  void start(const std::string& introButton = "OK") {
    app.tapAlertButton(introButton);
    app.tap(Finder::byText("Start"));
  }

  // The figure: the one 185 x 50 label on screen.
  std::string figure() const {
    for (const auto& view : app.findAll(Finder::byClass("UILabel"))) {
      if (view->frame().size == CGSize{185, 50}) return view->describedText();
    }
    return "no figure";
  }
  // The strips from the bottom up, 1 for a lit one: "11100".
  std::string strips() const {
    std::string lit;
    for (int i = 1; i <= 5; ++i) {
      const std::string n = std::to_string(i);
      const bool red = app.exists(Finder::byImage("Red" + n + ".png"));
      const bool white = app.exists(Finder::byImage("white" + n + ".png"));
      lit += red == white ? '?' : red ? '1' : '0';
    }
    return lit;
  }
  std::string alertMessage() { return road::alertMessage(app); }
  std::string recordedFile() const { return app.home() + "/tmp/recordedFile.caf"; }

  AppTester app{TesterOptions{.deviceModel = "iPod touch"}};

 private:
};
