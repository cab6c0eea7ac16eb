// The script host's commands for screens and typing: open, type, key.
#include <gtest/gtest.h>
#include <sstream>
#include "harness/AppTester.h"

namespace {
const char* const kToTheAlphabetTest =
    "alert START\n"
    "wait 5.5\n"
    "tap 79 286\n"
    "wait 0.5\n"
    "alert START\n";
}  // namespace

TEST(ScriptHostScreenCommands, TypesIntoTheAnswerFieldAndPressesReturn) {
  AppTester app;
  app.launch();
  const auto run = app.runScript(std::string(kToTheAlphabetTest) +
                                      "wait 2\n"
                                      "type  no pe\n"
                                      "type \" x \"\n"
                                      "show tree\n"
                                      "key return\n"
                                      "show tree\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.answers.size(), 2u);
  // Plain text keeps its inner blanks; a JSON string keeps the blanks at its ends too.
  EXPECT_NE(run.answers[0].dump().find("\"no pe x \""), std::string::npos);
  EXPECT_NE(run.answers[0].dump().find("\"UIKeyboard\""), std::string::npos);
  EXPECT_NE(run.answers[1].dump().find("You entered:\\nno pe x  \\n"), std::string::npos);
  EXPECT_EQ(run.answers[1].dump().find("\"UIKeyboard\""), std::string::npos);
}

TEST(ScriptHostScreenCommands, KeyReturnPressesTheDialogInFront) {
  AppTester app;
  app.launch();
  const auto run = app.runScript("key return\nshow alert\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.answers.at(0).is_null());  // the disclaimer's START
}

TEST(ScriptHostScreenCommands, OpensARegisteredScreenAsTheMenuWould) {
  AppTester app;
  app.launch();
  const auto run = app.runScript(
                             "alert START\n"
                             "open UserRegistrationController\n"
                             "wait 0.5\n"
                             "show nav\n"
                             "alert OK\n"
                             "tap 160 451\n"
                             "show alert\n"
                             "alert OK\n"
                             "wait 0.5\n"
                             "show nav\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.answers.size(), 3u);
  EXPECT_EQ(run.answers[0]["screens"][1]["class"], "UserRegistrationController");
  EXPECT_EQ(run.answers[0]["screens"][1]["title"], "User Registration");
  EXPECT_EQ(run.answers[1]["message"], "You must really be messed up. Your device does not have a camera!");
  EXPECT_EQ(run.answers[2]["screens"].size(), 1u);
}

TEST(ScriptHostScreenCommands, FailWithAClearError) {
  const struct {
    std::string script;
    const char* error;
  } cases[] = {
      {"alert START\ntype abc\n", "script line 2: type abc: no text field has the keyboard"},
      {"alert START\nkey return\n", "script line 2: key return: no text field has the keyboard"},
      {"key space\n", "usage: key return"},
      {"type \"abc\n", "type takes plain text or one JSON string"},
      {"open NoSuchScreen\n", "no screen class named \"NoSuchScreen\""},
  };
  for (const auto& c : cases) {
    AppTester app;
    app.launch();
    const auto run = app.runScript(c.script);
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
  }
}
