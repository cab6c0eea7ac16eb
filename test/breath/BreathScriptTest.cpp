// The breathalyzer through the script host: the synthetic microphone's level, a route change and an
// interruption from the script, the joke, and the way back; the microphone going mid-test; then the
// same screen with no microphone.
#include <gtest/gtest.h>
#include <sstream>
#include "breath/BreathFixture.h"

namespace {
// The figure in a `show tree` answer: the text of the 185 x 50 label.
std::string figureIn(const nlohmann::json& node) {
  const auto& frame = node.at("frame");
  if (frame[2] == 185 && frame[3] == 50 && node.contains("text")) return node["text"];
  for (const auto& child : node.value("subviews", nlohmann::json::array())) {
    if (auto text = figureIn(child); !text.empty()) return text;
  }
  return "";
}

class BreathScriptTest : public BreathFixture {};
}  // namespace

TEST_F(BreathScriptTest, ABreathWithALoudAndAQuietPhaseThenDoneTheJokeAndBack) {
  app.launch();
  const auto run = app.runScript(
                             "alert START\n"
                             "wait 5.5\n"
                             "tap 239 286\n"  // the breathalyzer
                             "wait 0.5\n"
                             "show alert\n"
                             "alert OK\n"
                             "tap 160 441\n"  // Start
                             "mic -3\n"
                             "wait 3\n"
                             "show tree\n"
                             "mic -40\n"
                             "wait 2\n"
                             "show tree\n"
                             "route 3\n"
                             "wait 1.6\n"
                             "show tree\n"
                             "interrupt begin\n"
                             "wait 1.5\n"
                             "interrupt end\n"
                             "mic -3\n"
                             "wait 2\n"
                             "show tree\n"
                             "tap 160 386\n"  // Done
                             "show alert\n"
                             "alert OK\n"
                             "tap 50 42\n"  // back
                             "wait 0.5\n"
                             "show nav\n"
                             "mic off\n"
                             "tap 239 286\n"
                             "wait 0.5\n"
                             "show alert\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.answers.size(), 8u) << run.errors;
  EXPECT_EQ(run.answers[0]["buttons"], nlohmann::json::array({"OK"}));
  EXPECT_EQ(figureIn(run.answers[1]), "0.28");
  EXPECT_EQ(figureIn(run.answers[2]), "0.03");
  EXPECT_EQ(figureIn(run.answers[3]), "0.03");  // a category change leaves the recording alone
  EXPECT_EQ(figureIn(run.answers[4]), "0.00");  // the interruption stopped it, its end restarted nothing
  EXPECT_TRUE(isJoke(run.answers[5].value("message", ""))) << run.answers[5].dump();
  EXPECT_EQ(run.answers[6]["screens"].size(), 1u);
  EXPECT_EQ(run.answers[6]["screens"][0]["class"], "MyView");
  EXPECT_EQ(run.answers[7]["buttons"], nlohmann::json::array({"CONTINUE"}));
}

TEST_F(BreathScriptTest, MicOffWhileRecordingIsALostRouteAndTheFigureFallsToZero) {
  app.launch();
  const auto run = app.runScript(
      "alert START\n"
      "wait 5.5\n"
      "tap 239 286\n"
      "wait 0.5\n"
      "alert OK\n"
      "tap 160 441\n"  // Start
      "wait 0.3\n"
      "mic -6\n"
      "wait 0.2\n"
      "show tree\n"  // the next tick
      "mic off\n"
      "wait 1.5\n"
      "show tree\n"
      "mic -6\n"  // back, with nothing recording
      "wait 1\n"
      "show tree\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.answers.size(), 3u) << run.errors;
  EXPECT_EQ(figureIn(run.answers[0]), "0.24");
  EXPECT_EQ(figureIn(run.answers[1]), "0.00");
  EXPECT_EQ(figureIn(run.answers[2]), "0.00");
}

TEST_F(BreathScriptTest, AudioCommandsRefuseWhatTheyDoNotKnow) {
  for (const char* line : {"mic loud\n", "mic\n", "route\n", "route 2 3\n", "interrupt\n", "interrupt now\n"}) {
    app.launch();
    const auto run = app.runScript(line);
    EXPECT_EQ(run.status, 1) << line;
    EXPECT_NE(run.errors.find("usage:"), std::string::npos) << line << run.errors;
  }
}
