// Launch to the first frame, in this process (a relaunch) and as the whole program started anew beside
// the trivial program that loads the same drawing libraries and draws one text frame; composing one
// menu frame; and 60 s of the idle menu in virtual time.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include "FrameCopyAnchor.h"
#include <memory>
#include <string>
#include <vector>
#include "BenchLaunch.h"
#include "graphics/FrameBuffer.h"
#include "host/AppSession.h"
#include "support/TempDir.h"
#include "ui/UIAlertView.h"
#include "ui/UIWindow.h"

extern char** environ;

namespace {
void BM_LaunchToFirstFrame(benchmark::State& state) {
  TempDir home;
  for (auto _ : state) {
    AppSession session(benchLaunchOptions(home.path(), static_cast<int>(state.range(0))));
    session.launch();
    benchmark::DoNotOptimize(session.compose().data());
    state.PauseTiming();
    if (!session.frontmostAlert()) state.SkipWithError("the launch shows no disclaimer");
    session.terminate();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToFirstFrame)->Apply(atBothScales)->Unit(benchmark::kMillisecond);

// Runs `argv` with its output thrown away; each iteration's time is the process's CPU time (user and
// system), its wall time a counter. The process must exit 0.
void runProcesses(benchmark::State& state, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  double wall = 0;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError(("cannot start " + args[0]).c_str());
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError((args[0] + " failed").c_str());
      break;
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    state.SetIterationTime(seconds(usage.ru_utime) + seconds(usage.ru_stime));
  }
  posix_spawn_file_actions_destroy(&actions);
  state.counters["wall_ms"] = benchmark::Counter(wall * 1e3, benchmark::Counter::kAvgIterations);
}

// The program, headless, launched to its first turn of the run loop and quit.
void BM_LaunchWholeProcess(benchmark::State& state) {
  TempDir home;
  const std::string script = home.file("launch.script");
  std::ofstream(script) << "wait 0\nquit\n";
  runProcesses(state, {KVORRA_EXE, "--headless", "--script", script, "--home", home.file("home"), "--seed", "1"});
}
BENCHMARK(BM_LaunchWholeProcess)->UseManualTime()->Repetitions(quickBenchRun() ? 1 : 5)->Unit(benchmark::kMillisecond);

// The anchor: a trivial C program that loads SDL2, cairo and pango and draws one text frame.
void BM_LaunchTrivialDrawingProgram(benchmark::State& state) { runProcesses(state, {KVORRA_LAUNCH_ANCHOR}); }
BENCHMARK(BM_LaunchTrivialDrawingProgram)->UseManualTime()->Repetitions(quickBenchRun() ? 1 : 5)->Unit(benchmark::kMillisecond);

// The menu as a player sees it once the disclaimer and the launch image are gone.
std::unique_ptr<AppSession> launchedMenu(const TempDir& home, int scale = 1) {
  auto session = std::make_unique<AppSession>(benchLaunchOptions(home.path(), scale));
  session->launch();
  session->tapAlertButton("START");
  session->advance(6);
  return session;
}

// The menu with a house ad in the banner and no dialog.
void BM_ComposeMenuFrame(benchmark::State& state) {
  TempDir home;
  auto session = launchedMenu(home, static_cast<int>(state.range(0)));
  if (session->frontmostAlert()) return state.SkipWithError("a dialog shows");
  GenericAdView* banner = findBanner(session->window());
  if (!banner || !bannerShows(*banner, "UIButton") || banner->isHidden() || !banner->superview()) {
    return state.SkipWithError("no house ad shows");
  }
  for (auto _ : state) benchmark::DoNotOptimize(session->composeWhole().data());
}
BENCHMARK(BM_ComposeMenuFrame)->Apply(atBothScales)->Unit(benchmark::kMicrosecond);

void BM_AdvanceIdleMenu60s(benchmark::State& state) {
  TempDir home;
  auto session = launchedMenu(home);
  for (auto _ : state) session->advance(60);
}
BENCHMARK(BM_AdvanceIdleMenu60s)->Unit(benchmark::kMillisecond);
}  // namespace
