#include "foundation/NSFileManager.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
constexpr mode_t kFileMode = 0644;

// Each step below gives 0 or the errno of the call that failed.
int writeAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t n = ::write(fd, contents.data(), contents.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    contents.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Closes the file; the first failure is the one reported.
int closed(int fd, int cause) {
  const bool ok = ::close(fd) == 0;
  return cause ? cause : ok ? 0 : errno;
}

int writeInPlace(const std::string& path, std::string_view contents) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
  if (fd < 0) return errno;
  return closed(fd, writeAll(fd, contents));
}

// The process's file mode creation mask, read without changing it (umask() would, for every thread).
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

// A temporary file in the same folder, renamed over the target: readers see the old or the new file.
int writeAtomically(const std::string& path, std::string_view contents) {
  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return errno;
  ::fchmod(fd, kFileMode & ~currentUmask());  // as a file written in place gets it
  int cause = writeAll(fd, contents);
  if (!cause && ::fsync(fd) != 0) cause = errno;
  cause = closed(fd, cause);
  if (!cause && ::rename(name.data(), path.c_str()) != 0) cause = errno;
  if (cause) ::unlink(name.data());
  return cause;
}

bool succeeded(int cause, std::string* error) {
  if (cause && error) *error = std::strerror(cause);
  return cause == 0;
}
}  // namespace

NSFileManager& NSFileManager::defaultManager() {
  static NSFileManager manager;
  return manager;
}

bool NSFileManager::fileExistsAtPath(const std::string& path) const {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

bool NSFileManager::createFileAtPath(const std::string& path, std::string_view contents) const {
  return writeFile(path, contents, true);
}

bool NSFileManager::removeItemAtPath(const std::string& path) const {
  std::error_code ec;
  return !path.empty() && std::filesystem::remove_all(path, ec) > 0 && !ec;
}

std::optional<std::string> NSFileManager::contentsAtPath(const std::string& path) const {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return contents;
}

bool NSFileManager::writeFile(const std::string& path, std::string_view contents, bool atomically,
                              std::string* error) const {
  if (path.empty()) return succeeded(ENOENT, error);
  return succeeded(atomically ? writeAtomically(path, contents) : writeInPlace(path, contents), error);
}

bool NSFileManager::moveItemAtPath(const std::string& path, const std::string& toPath, std::string* error) const {
  if (path.empty() || toPath.empty()) return succeeded(ENOENT, error);
  return succeeded(::rename(path.c_str(), toPath.c_str()) == 0 ? 0 : errno, error);
}

bool NSFileManager::createDirectoryAtPath(const std::string& path) const {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return !ec && std::filesystem::is_directory(path, ec);
}
