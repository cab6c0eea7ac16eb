// The application's home folder, the phone's sandbox: Documents/, tmp/ and Library/Preferences/.
// Default $XDG_DATA_HOME/kvorra (~/.local/share/kvorra); the host moves it with --home DIR.
#pragma once
#include <optional>
#include <string>

class AppHome {
 public:
  // Chooses the home (nothing: the default) and creates its folders. False when the environment names
  // no home (neither HOME nor XDG_DATA_HOME) or a folder could not be made.
  static bool setUp(const std::optional<std::string>& dir = std::nullopt);
  // The home that setUp would choose; "" when the environment names none.
  static std::string defaultPath();

  // Paths without a trailing slash. Before setUp, the default home (created on first use).
  static std::string path();
  // The first documents folder of the user domain.
  static std::string documentsDirectory();
  static std::string temporaryDirectory();
  static std::string preferencesDirectory();
};
