// Any bytes as a --settings file: it loads, or it is refused with a SettingsError, nothing else.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include "foundation/NSBundle.h"
#include "foundation/Settings.h"

namespace {
// A bundle and a user configuration without settings files, so only the fuzzed file is read.
std::string scratch() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/kvorra-fuzz-XXXXXX";
    const std::string made = ::mkdtemp(pattern);
    ::setenv("XDG_CONFIG_HOME", made.c_str(), 1);
    NSBundle::mainBundle().setResourcePath(made);
    return made;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = scratch() + "/settings.toml";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  try {
    Settings::shared().load(file);
  } catch (const SettingsError&) {
  }
  return 0;
}
