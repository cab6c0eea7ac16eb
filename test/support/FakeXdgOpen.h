// An xdg-open of the test's making, found first on PATH while it lives: it runs `body` (shell) and
// exits as the body says.
#pragma once
#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "support/TempDir.h"

class FakeXdgOpen {
 public:
  explicit FakeXdgOpen(const std::string& body) {
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    std::ofstream(dir_.file("xdg-open")) << "#!/bin/sh\n" << body << "\n";
    chmod(dir_.file("xdg-open").c_str(), 0755);
    setenv("PATH", (dir_.path() + ":" + savedPath_).c_str(), 1);
  }
  ~FakeXdgOpen() { setenv("PATH", savedPath_.c_str(), 1); }
  FakeXdgOpen(const FakeXdgOpen&) = delete;
  FakeXdgOpen& operator=(const FakeXdgOpen&) = delete;

 private:
  TempDir dir_;
  std::string savedPath_;
};
