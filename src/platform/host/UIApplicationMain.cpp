#include "host/UIApplicationMain.h"
#include <cstdlib>
#include <cstring>
#include <clocale>
#include <ctime>
#include <fstream>
#include <iostream>
#include "foundation/NSBundle.h"
#include "foundation/PropertyList.h"
#include "foundation/Settings.h"
#include "host/AppSession.h"
#include "host/DesktopHost.h"
#include "host/ScriptHost.h"
#include "services/CameraDevice.h"

namespace {
constexpr const char* kUsage =
    "usage: kvorra [--scale 1|2] [--home DIR] [--settings FILE] [--seed N]\n"
    "       kvorra --version\n"
    "       kvorra --headless --script FILE|- [--scale 1|2] [--home DIR] [--settings FILE] [--seed N]\n"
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

// A display to open, or a video driver the person chose themselves.
bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}
}  // namespace

int UIApplicationMain(int argc, char** argv, const std::string& delegateClassName) {
  // Names sort in the user's language, as the phone's address book sorts them.
  std::setlocale(LC_COLLATE, "");
  LaunchOptions options;
  options.delegateClassName = delegateClassName;
  bool headless = false;
  int windowScale = 0;  // the largest that fits unless --scale says
  std::string script;
  const char* headlessOnly = nullptr;  // the first option given that only a headless run takes
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--script" && hasValue) {
      script = argv[++i];
      if (!headlessOnly) headlessOnly = "--script";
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
      if (!headlessOnly) headlessOnly = "--date";
    } else if (arg == "--scale" && hasValue) {
      options.scale = static_cast<float>(std::atof(argv[++i]));
      if (options.scale != 1 && options.scale != 2) return std::cerr << "kvorra: --scale takes 1 or 2\n", 2;
      windowScale = static_cast<int>(options.scale);
    } else if (arg == "--version") {
      const NSBundle& bundle = NSBundle::mainBundle();
      if (!bundle.isComplete()) return std::cerr << "kvorra: " << bundle.missingReason() << "\n", 1;
      const PropertyList* version = bundle.objectForInfoDictionaryKey("CFBundleShortVersionString");
      if (!version || !version->string()) return std::cerr << "kvorra: the bundle's Info.plist has no version\n", 1;
      std::cout << "kvorra " << *version->string() << "\n";
      return 0;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "kvorra: unknown or incomplete option " << arg << "\n" << kUsage;
      return 2;
    }
  }

  if (headlessOnly && !headless) return std::cerr << "kvorra: " << headlessOnly << " goes only with --headless\n", 2;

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
      std::cerr << "kvorra: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                << DesktopHost::kHeadlessHint;
      return 1;
    }
    options.virtualTime = false;
    options.opensURLsOnDesktop = true;
    AppSession session(options);
    session.setCamera(CameraDevice::systemCamera());
    return DesktopHost(session, windowScale).run();
  } catch (const SettingsError& error) {
    std::cerr << "kvorra: settings: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "kvorra: " << error.what() << "\n";
    return 1;
  }
}
