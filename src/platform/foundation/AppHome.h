// The application's home folder, the phone's sandbox: Documents/, tmp/ and Library/Preferences/.
// Default $XDG_DATA_HOME/kvorra (~/.local/share/kvorra); the host moves it with --home DIR.
#pragma once
#include <optional>
#include <string>

class AppHome {
 public:
  // Chooses the home (nothing: the default) and creates its folders. False when a folder could not
  // be made; the application still runs and its writes there fail.
  static bool setUp(const std::optional<std::string>& dir = std::nullopt);

  // Paths without a trailing slash. Before setUp, the default home (created on first use).
  static std::string path();
  // The first documents folder of the user domain.
  static std::string documentsDirectory();
  static std::string temporaryDirectory();
  static std::string preferencesDirectory();
};
