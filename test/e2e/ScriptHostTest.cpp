// The script host, black box: the real program with a script on standard input.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include "support/TempDir.h"

namespace {
// The outcome of one finished program; status stays -1 until the exit code is known.
struct Run {
  int status = -1;
  std::vector<std::string> lines;  // standard output
  std::string errors;              // standard error
};

// Runs the program to its end and collects both outputs. The pipe carries standard output only, so
// standard error goes to a file. The script and that file lie beside the program's home folder,
// not inside it.
Run runScript(const TempDir& home, const std::string& script, const std::string& extra = "") {
  const std::string scriptPath = home.file("script.txt");
  const std::string errPath = home.file("stderr.txt");
  std::ofstream(scriptPath) << script;
  const std::string command = std::string(KVORRA_EXE) + " --headless --script " + scriptPath + " --home " +
                              home.file("home") + " --seed 7 --date 2026-12-18T12:00:00 " + extra + " 2>" + errPath;
  Run run;
  FILE* pipe = popen(command.c_str(), "r");
  // A line longer than the buffer arrives in pieces, which are joined in out before it is split
  // into lines.
  std::array<char, 65536> buffer;
  std::string out;
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  // pclose waits for the program to exit, so the error file is complete when it is read below.
  run.status = WEXITSTATUS(pclose(pipe));
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  std::ifstream err(errPath);
  run.errors.assign(std::istreambuf_iterator<char>(err), {});
  return run;
}
}  // namespace

TEST(ScriptHost, LaunchesTapsAndShowsTheApplication) {
  TempDir dir;
  const auto run = runScript(dir,
                             "# the disclaimer, then the menu\n"
                             "show alert\n"
                             "\n"
                             "alert START\n"
                             "wait 5.5\n"
                             "tap 80 226\n"
                             "show globals\n"
                             "show nav\n"
                             "show tree\n"
                             "shot " + dir.file("menu.png") + "\n"
                             "show console\n"
                             "relaunch\n"
                             "show globals\n"
                             "quit\n"
                             "show alert\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  // Six of the seven show commands answer: quit ends the run before the last one. The comment, the
  // blank line and the other commands print nothing on standard output.
  ASSERT_EQ(run.lines.size(), 6u) << run.errors;
  EXPECT_EQ(nlohmann::json::parse(run.lines[0])["buttons"], nlohmann::json::array({"START"}));
  EXPECT_EQ(nlohmann::json::parse(run.lines[1])["isSubmit"], true);
  EXPECT_EQ(nlohmann::json::parse(run.lines[2])["screens"][0]["class"], "MyView");
  const auto tree = nlohmann::json::parse(run.lines[3]);
  EXPECT_EQ(tree["class"], "UIWindow");
  // Searched as plain text, because the picture may sit at any depth of the tree.
  EXPECT_NE(run.lines[3].find("\"housead1.png\""), std::string::npos);
  // No ad hosts are set: the mediation client's fetch at 5 s says so once.
  EXPECT_EQ(nlohmann::json::parse(run.lines[4]),
            nlohmann::json::array({"* * * Cannot get remote AdParams.plist * * *", "AdWhirl: no mediation host is set"}));
  // The value was true before the relaunch, so this shows that the application really started
  // afresh.
  EXPECT_EQ(nlohmann::json::parse(run.lines[5])["isSubmit"], false);
  // Only a rough check that a picture was written; its contents are not compared here.
  EXPECT_TRUE(std::filesystem::file_size(dir.file("menu.png")) > 1000);
  // Console lines reach standard error as they happen.
  EXPECT_NE(run.errors.find("* * * Cannot get remote AdParams.plist * * *"), std::string::npos);
}

TEST(ScriptHost, AFailingCommandEndsTheRunWithStatusOne) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"alert START\nalert START\n", "script line 2: alert START: no alert is shown"},
      {"alert NOPE\n", "the alert has no button \"NOPE\""},
      {"wait soon\n", "usage: wait S"},
      {"wait 1e300\n", "script line 1: wait 1e300: wait takes at most 86400 seconds (one day) per command"},
      {"wait 86400.5\n", "at most 86400 seconds"},
      {"wait -1\n", "wait takes a non-negative number of seconds"},
      {"tap 1\n", "usage: tap X Y"},
      {"fly 1 2\n", "unknown command \"fly\""},
      {"show everything\n", "usage: show"},
  };
  for (const auto& c : cases) {
    // A new folder for each case keeps the home of one run from affecting the next.
    TempDir dir;
    const auto run = runScript(dir, c.script);
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.script << run.errors;
  }
}

TEST(ScriptHost, RefusesABrokenSettingsFile) {
  TempDir dir;
  std::ofstream(dir.file("bad.toml")) << "[ads\nparamsHost = 1\n";
  const auto run = runScript(dir, "quit\n", "--settings " + dir.file("bad.toml"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("bad.toml:1"), std::string::npos) << run.errors;
}

TEST(ScriptHost, RecordsTheOpenedLinksAndStartsNothing) {
  TempDir dir;
  // An xdg-open that leaves a mark, first on the path: the headless host must not reach it.
  const std::string bin = dir.file("bin");
  std::filesystem::create_directories(bin);
  std::ofstream(bin + "/xdg-open") << "#!/bin/sh\ntouch " << dir.file("spawned") << "\n";
  // Without the execute permission a search of the path would pass over the script, and the
  // missing mark would prove nothing.
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  // Copied into a string, because the pointer from getenv may not survive the setenv that follows.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The program inherits this test's environment, so the changed path reaches it through popen.
  setenv("PATH", (bin + ":" + path).c_str(), 1);
  const auto run = runScript(dir,
                             "show opened\n"
                             "alert START\n"
                             "tap 160 89\n"  // the first house ad, under the navigation bar
                             "show opened\n"
                             "show opened\n");
  // Restored before the first ASSERT, which could leave the test early and pass the changed path
  // on to later tests.
  setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 3u);
  EXPECT_EQ(run.lines[0], "[]");
  EXPECT_EQ(run.lines[1], "[\"https://www.orvanex.com/apps/pocket-bartender\"]");
  // Showing the list also empties it, so the link answered just before does not appear again.
  EXPECT_EQ(run.lines[2], "[]");
  EXPECT_FALSE(std::filesystem::exists(dir.file("spawned")));
}
