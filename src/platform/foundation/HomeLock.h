// The application's claim on its home folder for one launch: a lock file in the home that a second
// program on the same home finds taken. The claim ends with the launch (or the process).
#pragma once
#include <string>

class HomeLock {
 public:
  enum class Result { Taken, InUse, Unwritable };

  HomeLock() = default;
  ~HomeLock();
  HomeLock(const HomeLock&) = delete;
  HomeLock& operator=(const HomeLock&) = delete;

  // Claims `home`; `error` tells why not when the result is not Taken.
  Result take(const std::string& home, std::string& error);

 private:
  int fd_ = -1;
};
