#include "foundation/URLOpener.h"
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

extern char** environ;

namespace {
// xdg-open answers once the handler has started; one that keeps it longer (a browser run in the
// foreground) has started too.
constexpr auto kAnswerLimit = std::chrono::seconds(3);

std::mutex handlerMutex;
URLOpener::Handler customHandler;

std::string lowerScheme(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && !(i > 0 && other)) return "";
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return scheme;
}

// A link the desktop may be given: one of our schemes, and no blanks or control characters that
// could split or disguise it on its way through xdg-open.
bool acceptable(const std::string& url) {
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  const std::string scheme = lowerScheme(url);
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool spawnXdgOpen(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 2, 1);  // keep our standard output clean
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  // Its exit status says whether the desktop has a handler that took the link.
  const auto end = std::chrono::steady_clock::now() + kAnswerLimit;
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (ended < 0) return true;  // reaped elsewhere: it started, its answer is lost
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
}  // namespace

bool URLOpener::open(const std::string& url) {
  if (!acceptable(url)) return false;
  Handler handler;
  {
    std::lock_guard lock(handlerMutex);
    handler = customHandler;
  }
  return handler ? handler(url) : spawnXdgOpen(url);
}

void URLOpener::setHandler(Handler handler) {
  std::lock_guard lock(handlerMutex);
  customHandler = std::move(handler);
}
