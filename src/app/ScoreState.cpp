#include "app/ScoreState.h"
#include "foundation/InspectableState.h"

int balanceScore = 0;
int straightScore = 0;
int handScore = 0;
int alphabetScore = 0;
int breathScore = 0;
int beerpourScore = 0;
int stackScore = 0;
int combinedScore = 0;
std::optional<std::string> name;
bool isWiFiEnable = false;
bool isLocalStored = false;
int dateType = 0;
int rank = 0;
bool isSubmit = false;
int gameOverCounter = 0;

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
const bool registered = [] {
  InspectableState::setGlobalsProvider([] {
    return std::vector<std::pair<std::string, InspectableState::Value>>{
        {"balanceScore", balanceScore},   {"straightScore", straightScore}, {"handScore", handScore},
        {"alphabetScore", alphabetScore}, {"breathScore", breathScore},     {"beerpourScore", beerpourScore},
        {"stackScore", stackScore},       {"combinedScore", combinedScore},
        {"name", name ? InspectableState::Value(*name) : InspectableState::Value(nullptr)},
        {"isWiFiEnable", isWiFiEnable},   {"isLocalStored", isLocalStored}, {"dateType", dateType},
        {"rank", rank},                   {"isSubmit", isSubmit},           {"gameOverCounter", gameOverCounter}};
  });
  return true;
}();
}  // namespace
