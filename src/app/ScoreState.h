// The process-wide score state of one launch: the best score of each test since launch, their sum and
// the flags shared with the score screens. Main thread only; nothing here is saved.
#pragma once
#include <optional>
#include <string>
#include "foundation/LaunchGlobal.h"

extern LaunchGlobal<int> balanceScore;
extern LaunchGlobal<int> straightScore;
extern LaunchGlobal<int> handScore;
extern LaunchGlobal<int> alphabetScore;
extern LaunchGlobal<int> breathScore;
extern LaunchGlobal<int> beerpourScore;
extern LaunchGlobal<int> stackScore;
extern LaunchGlobal<int> combinedScore;   // always the sum of the seven bests above
extern LaunchGlobal<std::optional<std::string>> name;  // the player name; not set until the score screen sets it
extern LaunchGlobal<bool> isWiFiEnable;
extern LaunchGlobal<bool> isLocalStored;
extern LaunchGlobal<int> dateType;
extern LaunchGlobal<int> rank;
extern LaunchGlobal<bool> isSubmit;
extern LaunchGlobal<int> gameOverCounter;

// Raises `best` to `score` and adds the difference to `combinedScore`. The two forms below differ
// only in when they call it.
void raiseBest(int& best, int score);

// The tilt and hand-eye tests: an attempt at least as good as the best raises it. A negative score
// is shown as 0 while the best is still 0; the (possibly changed) score to show is returned.
int applyAttemptScore(int& best, int score);

// The screens that keep a running maximum: `oldScore` takes in `highScore`, and the best rises only
// when `oldScore` is strictly greater.
void applyRunningMaximum(int& best, int& oldScore, int highScore);
