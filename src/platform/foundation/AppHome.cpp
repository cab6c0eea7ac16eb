#include "foundation/AppHome.h"
#include <cstdlib>
#include <mutex>
#include "foundation/LaunchContext.h"
#include "foundation/NSFileManager.h"

namespace {
// The home chosen for this launch.
struct ChosenHome {
  std::mutex mutex;
  std::optional<std::string> path;
};
ChosenHome& chosen() { return LaunchContext::current().part<ChosenHome>(); }

bool createFolders(const std::string& home) {
  const auto& files = NSFileManager::defaultManager();
  bool ok = files.createDirectoryAtPath(home + "/Documents");
  ok = files.createDirectoryAtPath(home + "/tmp") && ok;
  return files.createDirectoryAtPath(home + "/Library/Preferences") && ok;
}

// Trailing slashes would make "documents + /name" paths with a double slash.
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}
}  // namespace

bool AppHome::setUp(const std::optional<std::string>& dir) {
  std::string home = withoutTrailingSlash(dir && !dir->empty() ? *dir : defaultPath());
  if (home.empty()) return false;
  auto& state = chosen();
  std::lock_guard lock(state.mutex);
  state.path = home;
  return createFolders(home);
}

std::string AppHome::path() {
  auto& home = chosen();
  std::lock_guard lock(home.mutex);
  if (!home.path) {
    home.path = defaultPath();
    createFolders(*home.path);
  }
  return *home.path;
}

std::string AppHome::defaultPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return std::string(data) + "/kvorra";
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.local/share/kvorra" : std::string();
}

std::string AppHome::documentsDirectory() { return path() + "/Documents"; }

std::string AppHome::temporaryDirectory() { return path() + "/tmp"; }

std::string AppHome::preferencesDirectory() { return path() + "/Library/Preferences"; }
