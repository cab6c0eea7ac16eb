// An installed Kvorra (from `cmake --install` or the .deb) runs from anywhere with its own bundle:
// the test command names the installed programs in KVORRA_INSTALLED (colon-separated) after hiding
// the build folder's bundle.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "support/GoldenImage.h"
#include "support/TempDir.h"

namespace {
// Splits the list at its colons and drops empty entries, so "a::b:" gives a and b. An unset
// variable counts as an empty list, since a string cannot be built from a null pointer.
std::vector<std::string> installedPrograms() {
  std::vector<std::string> programs;
  const char* list = std::getenv("KVORRA_INSTALLED");
  std::istringstream in(list ? list : "");
  for (std::string program; std::getline(in, program, ':');) {
    if (!program.empty()) programs.push_back(program);
  }
  return programs;
}
}  // namespace

TEST(InstalledTree, RunsFromAnywhereWithItsPicturesAndFonts) {
  const auto programs = installedPrograms();
  if (programs.empty()) GTEST_SKIP() << "KVORRA_INSTALLED names no installed program";
  for (const auto& program : programs) {
    SCOPED_TRACE(program);
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program reads it.
    std::ofstream(dir.file("script.txt")) << "wait 0.5\nalert START\nwait 5.5\nshot " << dir.file("menu.png")
                                          << "\ntap 79 226\nshow nav\nquit\n";
    // Starting in / defeats relative paths, and unsetting KVORRA_BUNDLE leaves the program to find
    // its own bundle. The fixed seed and date keep the picture repeatable.
    const std::string command = "cd / && env -u KVORRA_BUNDLE " + program + " --headless --script " +
                                dir.file("script.txt") + " --home " + dir.file("home") +
                                " --seed 1 --date 2026-12-18T12:00:00 >" + dir.file("out.txt") + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir.file("out.txt"));
    const std::string output(std::istreambuf_iterator<char>(out), {});
    ASSERT_EQ(WEXITSTATUS(status), 0) << output;
    // The tap after the screenshot must have opened this screen, which shows that the installed
    // copy also responds to touches.
    EXPECT_NE(output.find("\"class\":\"BalanceController\""), std::string::npos) << output;
    EXPECT_TRUE(GoldenImage::matchesFile(dir.file("menu.png"), "app/golden/menu.png"));
  }
}
