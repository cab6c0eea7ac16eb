#include "host/UIApplicationMain.h"
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include "foundation/Settings.h"
#include "host/AppSession.h"
#include "host/DesktopHost.h"
#include "host/ScriptHost.h"

namespace {
constexpr const char* kUsage =
    "usage: kvorra [--scale 1|2] [--home DIR] [--settings FILE] [--seed N]\n"
    "       kvorra --headless --script FILE|- [--home DIR] [--settings FILE] [--seed N]\n"
    "              [--date YYYY-MM-DDTHH:MM:SS]\n";

// The device's local wall clock "YYYY-MM-DDTHH:MM:SS" as seconds since the epoch.
bool parseLocalDate(const std::string& text, double& seconds) {
  std::tm tm{};
  char rest = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                  &tm.tm_min, &tm.tm_sec, &rest) != 6) {
    return false;
  }
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return false;
  seconds = static_cast<double>(t);
  return true;
}

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}
}  // namespace

int UIApplicationMain(int argc, char** argv, const std::string& delegateClassName) {
  LaunchOptions options;
  options.delegateClassName = delegateClassName;
  bool headless = false;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--script" && hasValue) {
      script = argv[++i];
    } else if (arg == "--home" && hasValue) {
      options.home = argv[++i];
    } else if (arg == "--settings" && hasValue) {
      options.settingsFile = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      char* end = nullptr;
      options.seed = std::strtoull(argv[++i], &end, 10);
      if (!end || *end) return std::cerr << "kvorra: --seed takes a whole number\n", 2;
    } else if (arg == "--date" && hasValue) {
      double seconds = 0;
      if (!parseLocalDate(argv[++i], seconds)) return std::cerr << "kvorra: --date takes YYYY-MM-DDTHH:MM:SS\n", 2;
      options.wallStart = seconds;
    } else if (arg == "--scale" && hasValue) {
      options.scale = static_cast<float>(std::atof(argv[++i]));
      if (options.scale != 1 && options.scale != 2) return std::cerr << "kvorra: --scale takes 1 or 2\n", 2;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "kvorra: unknown or incomplete option " << arg << "\n" << kUsage;
      return 2;
    }
  }

  try {
    if (headless) {
      if (script.empty()) return std::cerr << "kvorra: --headless needs --script FILE (or - for standard input)\n", 2;
      std::ifstream file;
      if (script != "-") {
        file.open(script);
        if (!file) return std::cerr << "kvorra: cannot read " << script << "\n", 1;
      }
      options.virtualTime = true;
      AppSession session(options);
      session.launch();
      ScriptHost host(session, std::cout);
      return host.run(script == "-" ? std::cin : file);
    }
    if (!hasDisplay()) {
      std::cerr << "kvorra: no display to open a window on.\n"
                   "To run without a window: kvorra --headless --script FILE (FILE may be - for standard input);\n"
                   "the README lists the script commands.\n";
      return 1;
    }
    options.virtualTime = false;
    options.opensURLsOnDesktop = true;
    AppSession session(options);
    return DesktopHost(session).run();
  } catch (const SettingsError& error) {
    std::cerr << "kvorra: settings: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "kvorra: " << error.what() << "\n";
    return 1;
  }
}
