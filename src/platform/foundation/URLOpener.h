// The system's URL opener: hands http, https and mailto links to the desktop (xdg-open), never through
// a shell. Tests replace the handler to see what was opened.
#pragma once
#include <functional>
#include <string>

class URLOpener {
 public:
  using Handler = std::function<bool(const std::string& url)>;

  // Opens `url`; false when it is not an http, https or mailto link or the desktop refused it (xdg-open
  // could not be started or failed). Waits a few seconds at most for xdg-open's answer.
  static bool open(const std::string& url);
  // Whether `url` is an http or https link that open() would hand on.
  static bool isWebLink(const std::string& url);
  // Replaces the desktop hand-off for this launch (the scheme check still applies); empty restores it.
  static void setHandler(Handler handler);
};
