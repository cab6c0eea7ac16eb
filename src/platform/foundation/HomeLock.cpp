#include "foundation/HomeLock.h"
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

HomeLock::~HomeLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

HomeLock::Result HomeLock::take(const std::string& home, std::string& error) {
  const std::string path = home + "/.lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return Result::Unwritable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    ::close(fd);
    error = std::strerror(cause);
    return cause == EWOULDBLOCK ? Result::InUse : Result::Unwritable;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return Result::Taken;
}
