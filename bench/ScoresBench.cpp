// The score lists: one record added to a full archive (read, sort, atomic write), a 100 KB
// leaderboard reply read and tokenized, and one leaderboard frame composed, steady and after its table
// reloaded.
#include <benchmark/benchmark.h>
#include "FrameCopyAnchor.h"
#include "BenchLaunch.h"
#include "app/ScoreState.h"
#include "foundation/AppHome.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "graphics/FrameBuffer.h"
#include "host/AppSession.h"
#include "app/KvorraAppDelegate.h"
#include "app/MyView.h"
#include "ui/UIApplication.h"
#include "ui/UITableView.h"
#include "ui/UIWindow.h"
#include "scores/HighScores.h"
#include "support/TempDir.h"

namespace {
void BM_AddRecordToFullArchive(benchmark::State& state) {
  TempDir home;
  RunLoop::main().reset(std::make_shared<VirtualClock>(1797595200));
  AppHome::setUp(home.path());
  for (int total = 10; total <= 100; total += 10) {
    HighScores::addNewHighScore(HighScoreRecord::initWithScore("Player " + std::to_string(total), total));
  }
  int total = 100;
  for (auto _ : state) {
    // Each new total beats the tenth, so every insertion rewrites the file.
    HighScores::addNewHighScore(HighScoreRecord::initWithScore("Zoë", ++total));
  }
  const auto list = HighScores::getLocalHighScores();
  if (list.size() != 10 || list.front()->totalScore() != total) state.SkipWithError("the record did not enter");
}
BENCHMARK(BM_AddRecordToFullArchive)->Unit(benchmark::kMillisecond);

void BM_ReadAndTokenize100KBReply(benchmark::State& state) {
  std::string reply = "x:7|";
  std::size_t pairs = 0;
  while (reply.size() < 100 * 1024) {
    reply += "Player" + std::to_string(pairs) + "," + std::to_string(100000 - pairs) + "|";
    ++pairs;
  }
  Log::setSink([](const std::string&) {});
  for (auto _ : state) {
    auto tokens = HighScores::readReply(reply, true);
    if (tokens.size() != 2 * pairs + 2 || rank != 7) state.SkipWithError("wrong tokens");
    benchmark::DoNotOptimize(tokens);
  }
  Log::setSink(nullptr);
}
BENCHMARK(BM_ReadAndTokenize100KBReply)->Unit(benchmark::kMillisecond);

std::shared_ptr<UITableView> findTable(const std::shared_ptr<UIView>& view) {
  if (auto table = std::dynamic_pointer_cast<UITableView>(view)) return table;
  for (const auto& subview : view->subviews()) {
    if (auto table = findTable(subview)) return table;
  }
  return nullptr;
}

// The leaderboard over the menu with ten local records, at the benchmark's scale.
struct Leaderboard {
  explicit Leaderboard(const TempDir& home, int scale) : session(benchLaunchOptions(home.path(), scale)) {
    session.launch();
    session.tapAlertButton("START");
    session.advance(5.5);
    for (int total = 10; total <= 100; total += 10) {
      HighScores::addNewHighScore(HighScoreRecord::initWithScore("Player " + std::to_string(total), total));
    }
    std::dynamic_pointer_cast<KvorraAppDelegate>(UIApplication::sharedApplication().delegate())->contentView()->viewHighScore();
    session.advance(0.1);
    table = findTable(UIWindow::keyWindow());
  }
  ~Leaderboard() { session.terminate(); }
  bool shown() const { return table && table->visibleCells().size() == 10; }

  AppSession session;
  std::shared_ptr<UITableView> table;
};

// Each frame follows a reload of the table, as a tab touch makes one.
void BM_ComposeLeaderboardFrameAfterReload(benchmark::State& state) {
  TempDir home;
  Leaderboard board(home, static_cast<int>(state.range(0)));
  if (!board.shown()) return state.SkipWithError("no leaderboard of ten rows");
  for (auto _ : state) {
    board.table->reloadData();
    benchmark::DoNotOptimize(board.session.composeWhole().data());
  }
}
BENCHMARK(BM_ComposeLeaderboardFrameAfterReload)->Apply(atBothScales)->Unit(benchmark::kMicrosecond);

// The leaderboard as it stands between touches.
void BM_ComposeLeaderboardFrame(benchmark::State& state) {
  TempDir home;
  Leaderboard board(home, static_cast<int>(state.range(0)));
  if (!board.shown()) return state.SkipWithError("no leaderboard of ten rows");
  for (auto _ : state) benchmark::DoNotOptimize(board.session.composeWhole().data());
}
BENCHMARK(BM_ComposeLeaderboardFrame)->Apply(atBothScales)->Unit(benchmark::kMicrosecond);
}  // namespace
