// The real program in a real X window (Xvfb), for what SDL's offscreen driver does not show: what the
// window tells the desktop about itself.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include "support/TempDir.h"

namespace {
bool installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) == 0;
}

std::string contents(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(RealWindow, BelongsToItsDesktopEntry) {
  for (const char* program : {"Xvfb", "xdotool", "xprop"}) {
    if (!installed(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
  }
  TempDir dir;
  // Its own display; the window's WM_CLASS once it shows; then both end.
  const std::string script = "Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>" + dir.file("display") +
                             " 2>/dev/null & x=$!\n"
                             "for i in $(seq 100); do [ -s " + dir.file("display") + " ] && break; sleep 0.1; done\n"
                             "export DISPLAY=:$(cat " + dir.file("display") + ")\n"
                             "SDL_AUDIODRIVER=dummy " KVORRA_EXE " --home " + dir.file("home") + " 2>/dev/null & k=$!\n"
                             "w=$(timeout 20 xdotool search --sync --name '^Kvorra$' | head -1)\n"
                             "[ -n \"$w\" ] && xprop -id \"$w\" WM_CLASS >" + dir.file("class") + "\n"
                             "kill $k; wait $k; kill $x; wait $x\n";
  std::ofstream(dir.file("run.sh")) << script;
  std::system(("sh " + dir.file("run.sh")).c_str());

  std::smatch entry;
  const std::string desktop = contents(KVORRA_SOURCE_DIR "/packaging/com.orvanex.kvorra.desktop");
  ASSERT_TRUE(std::regex_search(desktop, entry, std::regex("StartupWMClass=(.*)")));
  EXPECT_EQ(contents(dir.file("class")), "WM_CLASS(STRING) = \"" + entry[1].str() + "\", \"" + entry[1].str() + "\"\n");
}
