#include "app/ScoreState.h"
#include "foundation/InspectableState.h"

LaunchGlobal<int> balanceScore{0};
LaunchGlobal<int> straightScore{0};
LaunchGlobal<int> handScore{0};
LaunchGlobal<int> alphabetScore{0};
LaunchGlobal<int> breathScore{0};
LaunchGlobal<int> beerpourScore{0};
LaunchGlobal<int> stackScore{0};
LaunchGlobal<int> combinedScore{0};
LaunchGlobal<std::optional<std::string>> name{std::nullopt};
LaunchGlobal<bool> isWiFiEnable{false};
LaunchGlobal<bool> isLocalStored{false};
LaunchGlobal<int> dateType{0};
LaunchGlobal<int> rank{0};
LaunchGlobal<bool> isSubmit{false};
LaunchGlobal<int> gameOverCounter{0};

void raiseBest(int& best, int score) {
  combinedScore = combinedScore - best + score;
  best = score;
}

int applyAttemptScore(int& best, int score) {
  if (score >= 0) {
    if (score >= best) raiseBest(best, score);
    return score;
  }
  return best == 0 ? 0 : score;
}

void applyRunningMaximum(int& best, int& oldScore, int highScore) {
  if (oldScore < highScore) oldScore = highScore;
  if (oldScore > best) raiseBest(best, oldScore);
}

namespace {
// What the hosts show of this state (`show globals`).
const InspectableState::Registration registration([] {
  return std::vector<std::pair<std::string, InspectableState::Value>>{
      {"balanceScore", balanceScore.get()},   {"straightScore", straightScore.get()},
      {"handScore", handScore.get()},         {"alphabetScore", alphabetScore.get()},
      {"breathScore", breathScore.get()},     {"beerpourScore", beerpourScore.get()},
      {"stackScore", stackScore.get()},       {"combinedScore", combinedScore.get()},
      {"name", name->has_value() ? InspectableState::Value(**name) : InspectableState::Value(nullptr)},
      {"isWiFiEnable", isWiFiEnable.get()},   {"isLocalStored", isLocalStored.get()},
      {"dateType", dateType.get()},           {"rank", rank.get()},
      {"isSubmit", isSubmit.get()},           {"gameOverCounter", gameOverCounter.get()}};
});
}  // namespace
