// The real program refuses to start, with one line on standard error and status 1, when it cannot
// run properly: no bundle, no usable home, or a home another Kvorra is using.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include "harness/AppTester.h"
#include "support/TempDir.h"

namespace {
struct Outcome {
  int status;
  std::string errors;
};

// Runs `env ... kvorra --headless --script - ARGS` on the script "quit".
Outcome start(const TempDir& dir, const std::string& environment, const std::string& arguments) {
  const std::string errPath = dir.file("stderr.txt");
  const std::string command = "echo quit | env " + environment + " " + KVORRA_EXE + " --headless --script - " +
                              arguments + " >/dev/null 2>" + errPath;
  const int status = std::system(command.c_str());
  std::ifstream err(errPath);
  return {WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(err), {})};
}
}  // namespace

TEST(RefusedStart, EachCauseHasItsLine) {
  TempDir dir;
  std::ofstream(dir.file("plain-file")) << "not a folder";
  const struct {
    const char* name;
    std::string environment, arguments, line;
  } cases[] = {
      {"no bundle", "KVORRA_BUNDLE=" + dir.file("nowhere"), "--home " + dir.file("home"),
       "kvorra: no application bundle in " + dir.file("nowhere")},
      {"home cannot be made", "", "--home " + dir.file("plain-file") + "/home",
       "kvorra: cannot write in the home " + dir.file("plain-file") + "/home"},
      {"no home named", "-u HOME -u XDG_DATA_HOME", "", "kvorra: no home folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = start(dir, c.environment, c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors.rfind(c.line, 0), 0u) << outcome.errors;
    EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << outcome.errors;
  }
}

TEST(RefusedStart, ASecondKvorraOnTheSameHomeIsTurnedAway) {
  TempDir dir;
  AppTester running({.home = dir.file("home")});
  running.launch();
  const Outcome second = start(dir, "", "--home " + dir.file("home"));
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.errors.find("is in use by another Kvorra"), std::string::npos) << second.errors;
  EXPECT_EQ(start(dir, "", "--home " + dir.file("other-home")).status, 0);
  running.terminate();
  EXPECT_EQ(start(dir, "", "--home " + dir.file("home")).status, 0) << "the claim ends with the launch";
}
