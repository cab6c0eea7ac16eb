#include "foundation/URLOpener.h"
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include "foundation/LaunchContext.h"
#include "foundation/UTF8.h"

extern char** environ;

namespace {
// This launch's replacement of the desktop hand-off.
struct CustomHandler {
  std::mutex mutex;
  URLOpener::Handler handler;
};
// Shared: a thread opening a link keeps it while a launch ends.
std::shared_ptr<CustomHandler> customHandler() { return LaunchContext::current().shared<CustomHandler>(); }

// xdg-open answers once the handler has started; one that keeps it longer (a browser run in the
// foreground) has started too.
constexpr auto kAnswerLimit = std::chrono::seconds(3);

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

// Unicode's format characters (general category Cf): invisible, they reorder or hide what a link
// shows (U+202E turns the text after it around).
bool isFormatCharacter(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
      {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
      {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
      {0xE0020, 0xE007F},
  };
  for (const auto& [first, last] : kRanges) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

// A link the desktop may be given: one of our schemes, and no blanks, control or format characters
// that could split or disguise it on its way through xdg-open.
bool acceptable(const std::string& url) {
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  std::u32string characters;
  UTF8::decode(url, characters);
  for (char32_t c : characters) {
    if (isFormatCharacter(c)) return false;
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
  const auto custom = customHandler();
  Handler handler;
  {
    std::lock_guard lock(custom->mutex);
    handler = custom->handler;
  }
  return handler ? handler(url) : spawnXdgOpen(url);
}

bool URLOpener::isWebLink(const std::string& url) {
  const std::string scheme = lowerScheme(url);
  return acceptable(url) && (scheme == "http" || scheme == "https");
}

void URLOpener::setHandler(Handler handler) {
  const auto custom = customHandler();
  std::lock_guard lock(custom->mutex);
  custom->handler = std::move(handler);
}
