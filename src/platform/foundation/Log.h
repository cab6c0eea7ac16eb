// The console: every NSLog line and standard-error text goes through one sink that tests can capture.
#pragma once
#include <functional>
#include <string>

class Log {
 public:
  using Sink = std::function<void(const std::string& line)>;

  // Writes one line (no trailing newline needed). Safe from any thread.
  static void write(const std::string& line);
  // Replaces this launch's sink; an empty sink (and every new launch) writes to standard error.
  static void setSink(Sink sink);
};

// printf-style console line, as the application's NSLog calls are written.
void NSLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
