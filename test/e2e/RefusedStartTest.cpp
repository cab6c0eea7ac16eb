// The real program refuses to start, with one line on standard error and status 1, when it cannot
// run properly: no bundle, no usable home, a home another Kvorra is using, or no display that answers;
// and it tells its version.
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

// A display that does not answer would leave only SDL's invisible drivers: the window refuses with the
// reason and the way to run headless, instead of running where nobody sees it.
TEST(RefusedStart, AWindowOnADisplayThatDoesNotAnswer) {
  TempDir dir;
  const std::string errPath = dir.file("stderr.txt");
  const std::string command = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:97 SDL_AUDIODRIVER=dummy timeout 20 " +
                              std::string(KVORRA_EXE) + " --home " + dir.file("home") + " >/dev/null 2>" + errPath;
  const int status = std::system(command.c_str());
  std::ifstream err(errPath);
  const std::string errors(std::istreambuf_iterator<char>(err), {});
  EXPECT_EQ(WEXITSTATUS(status), 1) << errors;
  // SDL may have said something of its own first.
  EXPECT_NE(errors.find("kvorra: no display could be opened"), std::string::npos) << errors;
  EXPECT_NE(errors.find("kvorra --headless --script FILE"), std::string::npos) << errors;
}

TEST(RefusedStart, VersionIsTheBundles) {
  TempDir dir;
  const std::string outPath = dir.file("stdout.txt");
  const int status = std::system((std::string(KVORRA_EXE) + " --version >" + outPath).c_str());
  std::ifstream out(outPath);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}), "kvorra 2.0\n");
}
