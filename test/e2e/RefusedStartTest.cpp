// The real program refuses to start, with one line on standard error and status 1, when it cannot
// run properly: no bundle, no usable home, a home another Kvorra is using, or no display that answers;
// and it tells its version.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include "harness/AppTester.h"
#include "support/TempDir.h"

namespace {
struct Outcome {
  int status;
  std::string errors;
};

// Runs `env ... kvorra --headless --script - ARGS` on the script "quit".
Outcome start(const TempDir& dir, const std::string& environment, const std::string& arguments) {
  const std::string errPath = dir.file("stderr.txt");
  const std::string command = "echo quit | env " + environment + " " + KVORRA_EXE + " --headless --script - " +
                              arguments + " >/dev/null 2>" + errPath;
  const int status = std::system(command.c_str());
  std::ifstream err(errPath);
  return {WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(err), {})};
}
}  // namespace

TEST(RefusedStart, EachCauseHasItsLine) {
  TempDir dir;
  std::ofstream(dir.file("plain-file")) << "not a folder";
  const struct {
    const char* name;
    std::string environment, arguments, line;
  } cases[] = {
      {"no bundle", "KVORRA_BUNDLE=" + dir.file("nowhere"), "--home " + dir.file("home"),
       "kvorra: no application bundle in " + dir.file("nowhere")},
      {"home cannot be made", "", "--home " + dir.file("plain-file") + "/home",
       "kvorra: cannot write in the home " + dir.file("plain-file") + "/home"},
      {"no home named", "-u HOME -u XDG_DATA_HOME", "", "kvorra: no home folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = start(dir, c.environment, c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors.rfind(c.line, 0), 0u) << outcome.errors;
    EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << outcome.errors;
  }
}

// A program with no bundle beside it names both places it looked in, also when asked for its version.
TEST(RefusedStart, WithoutABundleEveryPlaceLookedInIsNamed) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("bin"));
  std::filesystem::copy_file(KVORRA_EXE, dir.file("bin/kvorra"));
  std::filesystem::permissions(dir.file("bin/kvorra"), std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  const std::string line = "kvorra: no application bundle in " + dir.file("share/kvorra") + " or " + dir.file("bin/bundle") +
                           " (Info.plist or fonts/fonts.conf is missing)\n";
  for (const std::string& arguments : {std::string("--version"), "--headless --script - --home " + dir.file("home")}) {
    SCOPED_TRACE(arguments);
    const std::string command = "echo quit | env -u KVORRA_BUNDLE " + dir.file("bin/kvorra") + " " + arguments +
                                " >/dev/null 2>" + dir.file("stderr.txt");
    const int status = std::system(command.c_str());
    std::ifstream err(dir.file("stderr.txt"));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(err), {}), line);
  }
}

// What only a headless run takes is refused in a window's start, as other wrong options are.
TEST(RefusedStart, HeadlessOptionsWithoutHeadless) {
  TempDir dir;
  const struct {
    std::string arguments, line;
  } cases[] = {
      {"--script -", "kvorra: --script goes only with --headless\n"},
      {"--date 2026-12-18T12:00:00", "kvorra: --date goes only with --headless\n"},
      {"--seed 3 --date 2026-12-18T12:00:00 --script x", "kvorra: --date goes only with --headless\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(KVORRA_EXE) + " " +
                                c.arguments + " --home " + dir.file("home") + " </dev/null >/dev/null 2>" +
                                dir.file("stderr.txt");
    const int status = std::system(command.c_str());
    std::ifstream err(dir.file("stderr.txt"));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(err), {}), c.line);
  }
}

TEST(RefusedStart, ASecondKvorraOnTheSameHomeIsTurnedAway) {
  TempDir dir;
  AppTester running({.home = dir.file("home")});
  running.launch();
  const Outcome second = start(dir, "", "--home " + dir.file("home"));
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.errors.find("is in use by another Kvorra"), std::string::npos) << second.errors;
  EXPECT_EQ(start(dir, "", "--home " + dir.file("other-home")).status, 0);
  running.terminate();
  EXPECT_EQ(start(dir, "", "--home " + dir.file("home")).status, 0) << "the claim ends with the launch";
}

// A display that is not there would leave only SDL's invisible drivers: the window refuses with the
// reason and the way to run headless, instead of running where nobody sees it, and no other display
// is tried (Wayland's would complain of the missing XDG_RUNTIME_DIR).
TEST(RefusedStart, AWindowOnADisplayThatIsNotThere) {
  TempDir dir;
  const std::string errPath = dir.file("stderr.txt");
  const std::string command =
      "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY=:97 SDL_AUDIODRIVER=dummy timeout 20 " +
      std::string(KVORRA_EXE) + " --home " + dir.file("home") + " >/dev/null 2>" + errPath;
  const int status = std::system(command.c_str());
  std::ifstream err(errPath);
  const std::string errors(std::istreambuf_iterator<char>(err), {});
  EXPECT_EQ(WEXITSTATUS(status), 1) << errors;
  EXPECT_EQ(errors.rfind("kvorra: no display could be opened (DISPLAY=:97): ", 0), 0u) << errors;
  EXPECT_NE(errors.find("kvorra --headless --script FILE"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("XDG_RUNTIME_DIR"), std::string::npos) << errors;
}

namespace {
// An X display on 127.0.0.1 that takes every connection and never says a word.
struct SilentDisplay {
  SilentDisplay() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (number = 40; number < 140; ++number) {
      address.sin_port = htons(static_cast<uint16_t>(6000 + number));
      if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(socket_, 8) == 0) return;
    }
    number = -1;
  }
  ~SilentDisplay() { ::close(socket_); }
  std::string name() const { return "127.0.0.1:" + std::to_string(number); }
  int socket_;
  int number;
};

// Starts the window on `display` with standard error in `errPath`.
pid_t startWindow(const std::string& display, const TempDir& dir, const std::string& errPath) {
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    signal(SIGINT, SIG_DFL);  // a shell's background job would have it ignored
    freopen(errPath.c_str(), "w", stderr);
    execl(KVORRA_EXE, KVORRA_EXE, "--home", dir.file("home").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits up to `limit` seconds for `pid`; its wait status, or -1 when it still runs (it is then killed).
int waitFor(pid_t pid, double limit) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status;
}
}  // namespace

// A display that takes the connection and never answers: the program gives up after a few seconds
// with one line, and a signal ends it at any moment before that.
TEST(RefusedStart, AWindowOnADisplayThatNeverAnswers) {
  SilentDisplay display;
  ASSERT_GE(display.number, 0) << "no free port for a display";
  TempDir dir;
  const int status = waitFor(startWindow(display.name(), dir, dir.file("stderr.txt")), 15);
  std::ifstream err(dir.file("stderr.txt"));
  const std::string errors(std::istreambuf_iterator<char>(err), {});
  ASSERT_NE(status, -1) << "still waiting for the display after 15 s";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(errors, "kvorra: the display (DISPLAY=" + display.name() +
                        ") does not answer: nothing came back within 5 s\n");

  for (int signal : {SIGTERM, SIGINT}) {
    const pid_t pid = startWindow(display.name(), dir, dir.file("stderr.txt"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, signal);
    const int ended = waitFor(pid, 2);
    EXPECT_TRUE(ended != -1 && WIFSIGNALED(ended) && WTERMSIG(ended) == signal) << strsignal(signal) << " " << ended;
  }
}

TEST(RefusedStart, VersionIsTheBundles) {
  TempDir dir;
  const std::string outPath = dir.file("stdout.txt");
  const int status = std::system((std::string(KVORRA_EXE) + " --version >" + outPath).c_str());
  std::ifstream out(outPath);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}), "kvorra 2.0\n");
}
